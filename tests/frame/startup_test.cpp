/*
 * Calls the startup helpers directly in this process and checks each one against a table of
 * inputs: the scale for a given DPI, whether to declare DPI awareness for a screen size and scale,
 * the autorun, simulate and trace options found in a command line or in the environment, language
 * normalisation, directory creation and the data folder's path. Tests that read environment
 * variables clear them before and after they run, so their results do not depend on the shell or
 * on test order.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/frame/startup.h"
#include "app/services/language_text.h"

namespace tavik {
namespace {

TEST(MonitorScale, MapsEffectiveDpi) {
    const struct {
        unsigned dpi;
        int scale;
    } cases[] = {{72, 100},  {96, 100},  {110, 100}, {120, 125}, {144, 144},
                 {168, 168}, {192, 192}, {240, 100}, {97, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(MonitorScaleForDpi(c.dpi), c.scale) << c.dpi;
    }
}

// These are passed as function pointers, so each case fixes the scale the decision sees without a
// real monitor.
int Scale100() {
    return 100;
}
int Scale125() {
    return 125;
}
int Scale144() {
    return 144;
}

TEST(DpiAwareness, SmallScreensAndScaledFullHd) {
    const struct {
        int width, height;
        int (*scale)();
        bool aware;
    } cases[] = {
        {1366, 768, Scale100, true},  {1399, 900, Scale100, true},   {1600, 787, Scale100, true},
        {1400, 788, Scale100, false}, {1920, 1080, Scale100, false}, {1920, 1080, Scale125, false},
        {1920, 1080, Scale144, true}, {2560, 1440, Scale144, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShouldDeclareDpiAware(c.width, c.height, c.scale), c.aware)
            << c.width << "x" << c.height;
    }
}

TEST(CommandLine, AutorunAnywhereAlsoInsideALongerArgument) {
    EXPECT_TRUE(HasAutorunFlag(L"-autorun"));
    // The flag counts even as the start of a longer word such as "-autorunning".
    EXPECT_TRUE(HasAutorunFlag(L"\"C:\\x\\Tavik Mouse.exe\" --x -autorunning"));
    EXPECT_TRUE(HasAutorunFlag(L"abc-autorun"));
    // A space inside the flag breaks the match.
    EXPECT_FALSE(HasAutorunFlag(L"-auto run"));
    EXPECT_FALSE(HasAutorunFlag(L""));
    EXPECT_FALSE(HasAutorunFlag(nullptr));
}

TEST(CommandLine, SimulationScenarioFromTheOptionOrTheEnvironment) {
    // Clearing the variable first stops a value set in the shell from making the command-line
    // cases look simulated.
    SetEnvironmentVariableW(L"TAVIK_SIMULATE", nullptr);
    const struct {
        const wchar_t* commandLine;
        const wchar_t* scenario;
        bool simulated;
    } cases[] = {
        {L"--simulate", L"", true},
        {L"--simulate=C:\\s\\plug.txt -autorun", L"C:\\s\\plug.txt", true},
        {L"-autorun --simulate=\"C:\\my scenarios\\plug.txt\" x", L"C:\\my scenarios\\plug.txt",
         true},
        {L"-autorun", L"", false},
        {nullptr, L"", false},
    };
    // Bare --simulate turns simulation on with an empty scenario, and a quoted path keeps its
    // spaces but loses its quotes.
    for (const auto& c : cases) {
        EXPECT_EQ(SimulationScenario(c.commandLine), c.scenario);
        EXPECT_EQ(WantsSimulatedDevices(c.commandLine), c.simulated);
    }
    // The value "1" turns simulation on without naming a scenario, while a path value both turns
    // it on and names the scenario.
    SetEnvironmentVariableW(L"TAVIK_SIMULATE", L"1");
    EXPECT_TRUE(WantsSimulatedDevices(L""));
    EXPECT_EQ(SimulationScenario(L""), L"");
    SetEnvironmentVariableW(L"TAVIK_SIMULATE", L"D:\\unplug.txt");
    EXPECT_TRUE(WantsSimulatedDevices(L""));
    EXPECT_EQ(SimulationScenario(L""), L"D:\\unplug.txt");
    EXPECT_EQ(SimulationScenario(L"--simulate=E:\\first.txt"), L"E:\\first.txt")
        << "the command line goes before the environment";
    SetEnvironmentVariableW(L"TAVIK_SIMULATE", nullptr);
}

TEST(CommandLine, TraceFileFromTheOptionOrTheEnvironment) {
    SetEnvironmentVariableW(L"TAVIK_TRACE", nullptr);
    const struct {
        const wchar_t* commandLine;
        const wchar_t* file;
    } cases[] = {
        {L"--simulate --trace=C:\\t\\reports.txt -autorun", L"C:\\t\\reports.txt"},
        {L"--trace=\"C:\\my traces\\reports.txt\" --simulate", L"C:\\my traces\\reports.txt"},
        {L"--simulate=C:\\s\\plug.txt", L""},
        {L"--trace", L""},
        {nullptr, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TraceFile(c.commandLine), c.file);
    }
    SetEnvironmentVariableW(L"TAVIK_TRACE", L"D:\\reports.txt");
    EXPECT_EQ(TraceFile(L"--simulate"), L"D:\\reports.txt");
    EXPECT_EQ(TraceFile(L"--trace=E:\\first.txt"), L"E:\\first.txt")
        << "the command line goes before the environment";
    SetEnvironmentVariableW(L"TAVIK_TRACE", nullptr);
}

TEST(Language, OnlySimplifiedChineseSurvivesNormalisation) {
    EXPECT_EQ(NormaliseLanguageId(2052), 2052);
    // Unset or invalid values such as 0 and -1 also become 1033.
    for (int other : {0, 1033, 1041, 1028, 3076, -1}) {
        EXPECT_EQ(NormaliseLanguageId(other), 1033) << other;
    }
}

class EnsureDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id in the folder name keeps test runs that happen at the same time apart.
        m_root = std::wstring(temp) + L"tavik-ensure-" + std::to_wstring(GetCurrentProcessId());
    }
    void TearDown() override {
        std::wstring doubleTerminated = m_root;
        // SHFileOperationW reads a list of paths that ends with an extra null, so one is added
        // after the folder name.
        doubleTerminated.push_back(L'\0');
        SHFILEOPSTRUCTW operation = {};
        operation.wFunc = FO_DELETE;
        operation.pFrom = doubleTerminated.c_str();
        // FOF_NO_UI stops confirmation and progress dialogs, so cleanup cannot block an unattended
        // run.
        operation.fFlags = FOF_NO_UI;
        SHFileOperationW(&operation);
    }
    static bool IsDirectory(const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    std::wstring m_root;
};

TEST_F(EnsureDirectoryTest, CreatesEveryMissingLevel) {
    const std::wstring deep = m_root + L"\\Tavik Mouse Files\\db";
    // The root must not exist yet, so the call has to create every level of the path.
    ASSERT_FALSE(IsDirectory(m_root));
    EXPECT_TRUE(EnsureDirectory(deep));
    EXPECT_TRUE(IsDirectory(deep));
    EXPECT_TRUE(EnsureDirectory(deep)) << "an existing directory succeeds";
    EXPECT_TRUE(EnsureDirectory(m_root + L"\\Tavik Mouse Files\\")) << "trailing backslash";
}

TEST_F(EnsureDirectoryTest, FailsWhereAFileStands) {
    ASSERT_TRUE(EnsureDirectory(m_root));
    const std::wstring file = m_root + L"\\plain";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    // A path below a plain file cannot become a directory, and EnsureDirectory reports that as
    // false.
    EXPECT_FALSE(EnsureDirectory(file + L"\\db"));
}

TEST(DataDirectory, EndsWithTheApplicationFolder) {
    const std::wstring directory = GetDataDirectory();
    const std::wstring suffix = L"\\Tavik Mouse Files\\";
    ASSERT_GT(directory.size(), suffix.size());
    // The data folder ends with a backslash, so callers can add a file or folder name straight
    // after it.
    EXPECT_EQ(directory.substr(directory.size() - suffix.size()), suffix);
}

}  // namespace
}  // namespace tavik
