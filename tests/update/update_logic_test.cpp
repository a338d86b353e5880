/*
 * Unit tests for the update code: version comparison and acceptance, server addresses, archive
 * unpacking, the firmware and software update jobs, the firmware prompts, and reading the flashing
 * tool's output. The jobs are driven through ScriptedTransport, which answers from maps of URL to
 * text or file, and RecordingHost, which records what the jobs post or queue. Tests then compare
 * those records with tables of expected outcomes. Archive tests share zips that a Python script
 * writes once per suite. Each archive test gets its own folder under the suite's temp directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/device/job_queue.h"
#include "app/update/burn_output.h"
#include "app/update/package_unzip.h"
#include "app/update/update_jobs.h"
#include "app/update/update_prompts.h"
#include "app/update/update_versions.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// CompareVersions returns 1 when the offered version is newer, -1 when older and 0 when equal,
// comparing part by part with missing parts counted as zero.
TEST(CompareVersions, NumericPartsPaddedWithZeros) {
    struct Case {
        const wchar_t* current;
        const wchar_t* offered;
        int expected;
    };
    // The last case has a second part far past any integer range; since the first parts already
    // differ (1 against 2), the result must still be 1.
    const Case cases[] = {
        {L"1.2.9", L"1.2.10", 1},  // numeric, not textual
        {L"1.2.9", L"1.3", 1},     // fewer parts, still newer
        {L"1.2.10", L"1.2.9", -1},
        {L"1.2.9", L"1.0", -1},  // fewer parts no longer count as newer
        {L"1.2", L"1.2.0", 0},
        {L"1.2.0", L"1.2", 0},
        {L"1.2", L"1.2.1", 1},
        {L"1.0.0", L"1.0.0", 0},
        {L"1.0.3a", L"1.0.4", 1},  // a part counts by its leading digits
        {L"1.x.0", L"1.0.1", 1},   // a part without digits is 0
        {L"", L"0.0.1", 1},
        {L"1.2.9", L"1.2.9\n", 0},  // a line break is no digit
        {L"1.99999999999999999999999", L"2", 1},
    };
    // fs::path narrows the wide strings so gtest can print them in the failure message.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(c.current, c.offered), c.expected)
            << "current " << fs::path(c.current).string() << " offered "
            << fs::path(c.offered).string();
    }
}

// The limit passed in sets the longest accepted text: nine characters pass the firmware limit and
// ten fail, while the software limit takes ten and refuses eleven.
TEST(AcceptVersionText, LengthCharactersAndTrailingLineBreak) {
    EXPECT_EQ(AcceptVersionText(L"1.22.3333", kMaxFirmwareVersionLength), L"1.22.3333");
    EXPECT_FALSE(AcceptVersionText(L"1.22.33333", kMaxFirmwareVersionLength));
    EXPECT_EQ(AcceptVersionText(L"1.22.33333", kMaxSoftwareVersionLength), L"1.22.33333");
    EXPECT_FALSE(AcceptVersionText(L"1.22.333333", kMaxSoftwareVersionLength));
    // One trailing line break, CR LF or LF alone, is cut before the length check, so "1.22.3333\n"
    // still fits the nine-character limit.
    EXPECT_EQ(AcceptVersionText(L"1.2.3\r\n", kMaxFirmwareVersionLength), L"1.2.3");
    EXPECT_EQ(AcceptVersionText(L"1.22.3333\n", kMaxFirmwareVersionLength), L"1.22.3333");
    EXPECT_EQ(AcceptVersionText(L"2.0.0-rc_1", kMaxSoftwareVersionLength), L"2.0.0-rc_1");
    // Each of these must be refused outright: empty text, a lone line break, path separators,
    // spaces, percent signs, markup, query characters and a character outside the plain set.
    for (const wchar_t* hostile : {L"", L"\n", L"../x", L"1.0/x", L"1.0\\x", L"1 .0", L"1.0%00",
                                   L"<html>", L"1.0?a=b", L"1.0\x00e9"}) {
        EXPECT_FALSE(AcceptVersionText(hostile, kMaxSoftwareVersionLength))
            << fs::path(hostile).string();
    }
}

// Shows the path rules only: each URL is a base plus a slash plus a file name, and the firmware
// base is derived from the software base.
TEST(UpdateServer, AddressesAndTheOverride) {
    const UpdateServer server = UpdateServer::FromSoftwareBase(
        L"https://update.tavik.example/software-upgrade/tavik/release/", L"");
    EXPECT_EQ(server.softwareBase, L"https://update.tavik.example/software-upgrade/tavik/release/");
    EXPECT_EQ(server.firmwareBase,
              L"https://update.tavik.example/firmware-upgrade/tavik/qz70_2260/release/");
    EXPECT_EQ(server.SoftwareVersionUrl(),
              L"https://update.tavik.example/software-upgrade/tavik/release/version");
    EXPECT_EQ(server.FirmwareVersionUrl(FirmwareTarget::kMouse),
              L"https://update.tavik.example/firmware-upgrade/tavik/qz70_2260/release//"
              L"mouse_version");
    EXPECT_EQ(server.FirmwareVersionUrl(FirmwareTarget::kDongle),
              L"https://update.tavik.example/firmware-upgrade/tavik/qz70_2260/release//"
              L"dongle_version");
    EXPECT_EQ(server.SoftwarePackageUrl(L"1.2.0"),
              L"https://update.tavik.example/software-upgrade/tavik/release///"
              L"mouse-setup-1.2.0.zip");
    EXPECT_EQ(server.FirmwarePackageUrl(FirmwareTarget::kDongle, L"1.0.4"),
              L"https://update.tavik.example/firmware-upgrade/tavik/qz70_2260/release///"
              L"dongle_1.0.4_fota.zip");

    // A non-empty override replaces the scheme and host of both bases while the path after the
    // host is kept.
    const UpdateServer local = UpdateServer::FromSoftwareBase(
        L"https://update.tavik.example/software-upgrade/tavik/release/", L"http://127.0.0.1:8123/");
    EXPECT_EQ(local.softwareBase, L"http://127.0.0.1:8123/software-upgrade/tavik/release/");
    EXPECT_EQ(local.firmwareBase,
              L"http://127.0.0.1:8123/firmware-upgrade/tavik/qz70_2260/release/");

    // The file names follow one pattern per kind: the installer is "mouse-setup-<version>.exe",
    // and firmware uses "<target>_<version>_fota" with ".fwpkg" for the image or ".zip" for the
    // package.
    EXPECT_EQ(SoftwareInstallerName(L"1.2.0"), L"mouse-setup-1.2.0.exe");
    EXPECT_EQ(FirmwareImageName(FirmwareTarget::kMouse, L"1.0.4"), L"mouse_1.0.4_fota.fwpkg");
    EXPECT_EQ(FirmwarePackageName(FirmwareTarget::kMouse, L"1.0.4"), L"mouse_1.0.4_fota.zip");
}

// Zips written by Python's zipfile, as a server would hold them.
class UnpackTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every UnpackTest reads the same archives.
    static void SetUpTestSuite() {
        // The steady-clock count makes the directory name unlikely to clash with an earlier run.
        s_zips = fs::temp_directory_path() /
                 ("tavik-zips-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        // TAVIK_SOURCE_DIR is a string literal joined at compile time; both paths are quoted so
        // spaces in them survive the shell.
        const std::string command = "python3 \"" TAVIK_SOURCE_DIR
                                    "/tests/update/make_test_zips.py\" \"" +
                                    s_zips.string() + "\"";
        // Only a zero exit status counts; any failure is recorded here and turned into a skip in
        // SetUp instead of a failure.
        s_ready = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code error;
        fs::remove_all(s_zips, error);
    }
    void SetUp() override {
        if (!s_ready) {
            GTEST_SKIP() << "python3 could not write the test archives";
        }
        // Each test works under a folder named after itself, so no test sees another's extracted
        // files.
        m_root = s_zips / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The unpack folder sits two levels below m_root, so an entry that climbs one or two
        // levels out of it would still land under m_root and show up in FilesUnderRoot.
        m_folder = m_root / "outer" / "temp";
        fs::create_directories(m_folder);
    }

    // Every file under the test's root, relative to it.
    std::vector<std::string> FilesUnderRoot() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            if (entry.is_regular_file()) {
                // Paths are made relative and use forward slashes, so the expected lists read the
                // same on any platform.
                files.push_back(fs::relative(entry.path(), m_root).generic_string());
            }
        }
        return files;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary mode; a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // s_zips and s_ready are shared by all tests in the suite; m_root and m_folder are set again
    // for each test in SetUp.
    static fs::path s_zips;
    static bool s_ready;
    fs::path m_root;
    fs::path m_folder;
};

fs::path UnpackTest::s_zips;
bool UnpackTest::s_ready = false;

// The file name the software package is expected to hold.
const wchar_t kInstaller[] = L"mouse-setup-1.2.0.exe";

TEST_F(UnpackTest, TakesOnlyTheWantedFile) {
    const UnpackReport report = UnpackPackage(s_zips / "good.zip", m_folder, {kInstaller});
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.extracted, std::vector<std::string>{"mouse-setup-1.2.0.exe"});
    // Entries in the archive that were not asked for are listed as refused and never written.
    EXPECT_EQ(report.refused, std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"outer/temp/mouse-setup-1.2.0.exe"});
    // The payload is 21 characters repeated 100 times, 2100 bytes, so an exact match shows the
    // whole entry was written.
    std::string payload;
    for (int i = 0; i < 100; ++i) {
        payload += "MZ installer payload ";
    }
    EXPECT_EQ(Read(m_folder / kInstaller), payload);
}

TEST_F(UnpackTest, HostileNamesWriteNothingOutsideTheFolder) {
    const UnpackReport report = UnpackPackage(s_zips / "hostile.zip", m_folder, {kInstaller});
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.extracted, std::vector<std::string>{"mouse-setup-1.2.0.exe"});
    // Eight entries in the archive are refused; beside the check of the files under m_root, this
    // pins how many were seen and turned down.
    EXPECT_EQ(report.refused.size(), 8u);
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"outer/temp/mouse-setup-1.2.0.exe"});
    EXPECT_EQ(Read(m_folder / kInstaller).substr(0, 21), "MZ installer payload ");
    // An absolute entry name must not be written at the filesystem root either.
    EXPECT_FALSE(fs::exists("/abs"));
    // A wanted name that is itself a path is never taken.
    const UnpackReport pathWanted =
        UnpackPackage(s_zips / "hostile.zip", m_folder, {L"../x", L"/abs", L"..\\x"});
    // Wanted names must be plain file names; path-like ones match nothing even when the archive
    // holds such an entry.
    EXPECT_TRUE(pathWanted.extracted.empty());
}

TEST_F(UnpackTest, DamagedArchivesLeaveNoFile) {
    // Each broken archive must leave nothing behind, not even a partly written installer.
    for (const char* name : {"empty-entry.zip", "truncated.zip", "corrupt.zip", "not-a-zip.zip"}) {
        const UnpackReport report = UnpackPackage(s_zips / name, m_folder, {kInstaller});
        EXPECT_TRUE(report.extracted.empty()) << name;
        EXPECT_TRUE(FilesUnderRoot().empty()) << name;
    }
    // Only these two cases pin opened: a file that is not a zip and a file that does not exist
    // both fail to open, while the damaged zips may open yet still extract nothing.
    EXPECT_FALSE(UnpackPackage(s_zips / "not-a-zip.zip", m_folder, {kInstaller}).opened);
    EXPECT_FALSE(UnpackPackage(s_zips / "missing.zip", m_folder, {kInstaller}).opened);
}

// A server held in a map, files copied from the test archives.
class ScriptedTransport : public UpdateTransport {
public:
    // Every requested URL is recorded, even one that fails, so tests can check that no fetch
    // happened at all.
    bool FetchText(const std::wstring& url, std::wstring& text) override {
        fetched.push_back(url);
        const auto found = texts.find(url);
        if (found == texts.end()) {
            return false;
        }
        text = found->second;
        return true;
    }
    bool Download(const std::wstring& url, const fs::path& target) override {
        downloaded.push_back(url);
        const auto found = files.find(url);
        if (found == files.end()) {
            return false;
        }
        // Copies the mapped file over the target, replacing any earlier download.
        fs::copy_file(found->second, target, fs::copy_options::overwrite_existing);
        return true;
    }

    // texts and files hold the answers; fetched and downloaded record the requests in order.
    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, fs::path> files;
    std::vector<std::wstring> fetched;
    std::vector<std::wstring> downloaded;
};

class RecordingHost : public FirmwareUpdateHost {
public:
    std::wstring CurrentFirmwareVersion(FirmwareTarget target) override {
        return target == FirmwareTarget::kMouse ? mouseVersion : dongleVersion;
    }
    void PostUpdateResult(FirmwareTarget target, int result) override {
        // Records the pair (UpdateResultTarget(target), result) so the tables can list expected
        // posts as plain numbers.
        posted.push_back({UpdateResultTarget(target), result});
    }
    void QueueJob(int jobCode) override { queued.push_back(jobCode); }
    bool AutomaticChecksEnabled() override { return automatic; }

    // The defaults are the installed versions the case tables compare against.
    std::wstring mouseVersion = L"1.2.9";
    std::wstring dongleVersion = L"1.0.3";
    bool automatic = true;
    std::vector<std::pair<int, int>> posted;
    std::vector<int> queued;
};

const UpdateServer kServer =
    UpdateServer::FromSoftwareBase(L"http://server/software-upgrade/tavik/release/", L"");

TEST(FirmwareUpdateJobs, ChecksPostOrQueueAsTheResultSays) {
    struct Case {
        int job;
        const wchar_t* mouseFile;  // nullptr: the fetch fails
        const wchar_t* dongleFile;
        const wchar_t* dongleCurrent;
        std::vector<std::pair<int, int>> posted;
        std::vector<int> queued;
    };
    // Traced from the rows: jobs 27 and 28 post 10 when the offered version is newer and 0 when it
    // is not. Jobs 29 and 30 post 1 when newer and nothing otherwise, and job 30 then queues 29. A
    // refused or missing version file posts nothing.
    const std::vector<Case> cases = {
        {27, L"1.2.10", L"", L"1.0.3", {{2, 10}}, {}},
        {27, L"1.2.9", L"", L"1.0.3", {{2, 0}}, {}},
        {27, L"1.0", L"", L"1.0.3", {{2, 0}}, {}},
        {27, L"1.2.10\n", L"", L"1.0.3", {{2, 10}}, {}},
        {27, L"1.22.3333", L"", L"1.0.3", {{2, 10}}, {}},  // 9 characters
        {27, L"1.22.33333", L"", L"1.0.3", {}, {}},        // 10: no version file
        {27, L"<html><body>404</body></html>", L"", L"1.0.3", {}, {}},
        {27, nullptr, L"", L"1.0.3", {}, {}},
        {29, L"1.3", L"", L"1.0.3", {{2, 1}}, {}},
        {29, L"1.2.9", L"", L"1.0.3", {}, {}},
        {28, L"", L"1.0.4", L"1.0.3", {{3, 10}}, {}},
        {28, L"", L"1.0.3", L"1.0.3", {{3, 0}}, {}},
        {30, L"", L"1.0.4", L"1.0.3", {{3, 1}}, {}},
        {30, L"", L"1.0.3", L"1.0.3", {}, {29}},
        {30, L"", L"1.0.4", L"", {}, {}},  // no receiver read yet: never a prompt
        {28, L"", L"1.0.4", L"", {}, {}},
    };
    for (const Case& c : cases) {
        ScriptedTransport transport;
        if (c.mouseFile != nullptr) {
            transport.texts[kServer.FirmwareVersionUrl(FirmwareTarget::kMouse)] = c.mouseFile;
        }
        // The dongle address always answers, with empty text for mouse rows; empty text is refused
        // like a failed fetch.
        transport.texts[kServer.FirmwareVersionUrl(FirmwareTarget::kDongle)] = c.dongleFile;
        RecordingHost host;
        host.dongleVersion = c.dongleCurrent;
        FirmwareUpdateJobs jobs(kServer, fs::temp_directory_path(), transport, host);
        jobs.Run(c.job);
        // fs::path narrows the wide file text for the failure label; a null mouse file is shown as
        // "(none)".
        const std::string label = "job " + std::to_string(c.job) + " mouse file " +
                                  fs::path(c.mouseFile ? c.mouseFile : L"(none)").string() +
                                  " dongle file " + fs::path(c.dongleFile).string();
        EXPECT_EQ(host.posted, c.posted) << label;
        EXPECT_EQ(host.queued, c.queued) << label;
    }
}

// With automatic checks off, the automatic jobs must not even fetch, while a manual check still
// works.
TEST(FirmwareUpdateJobs, AutomaticChecksCanBeTurnedOff) {
    ScriptedTransport transport;
    transport.texts[kServer.FirmwareVersionUrl(FirmwareTarget::kMouse)] = L"9.9.9";
    transport.texts[kServer.FirmwareVersionUrl(FirmwareTarget::kDongle)] = L"9.9.9";
    RecordingHost host;
    host.automatic = false;
    FirmwareUpdateJobs jobs(kServer, fs::temp_directory_path(), transport, host);
    jobs.Run(job::kMouseFirmwareAutoCheck);
    jobs.Run(job::kReceiverFirmwareAutoCheck);
    EXPECT_TRUE(transport.fetched.empty());
    jobs.Run(job::kMouseFirmwareCheck);
    // 9.9.9 is newer than the host's 1.2.9, so the manual check posts 10.
    EXPECT_EQ(host.posted, (std::vector<std::pair<int, int>>{{2, 10}}));
}

// The archive is built here because its name and inner image name depend on the version 1.3.
TEST_F(UnpackTest, FirmwareDownloadUnpacksAndAnnouncesThePackage) {
    // The firmware archive holds the image under the name the version gives.
    const std::string command = "cd \"" + m_root.string() +
                                "\" && python3 -c \"import zipfile; "
                                "z = zipfile.ZipFile('mouse_1.3_fota.zip', 'w'); "
                                "z.writestr('mouse_1.3_fota.fwpkg', b'image' * 50); z.close()\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ScriptedTransport transport;
    transport.texts[kServer.FirmwareVersionUrl(FirmwareTarget::kMouse)] = L"1.3";
    transport.files[kServer.FirmwarePackageUrl(FirmwareTarget::kMouse, L"1.3")] =
        m_root / "mouse_1.3_fota.zip";
    RecordingHost host;
    FirmwareUpdateJobs jobs(kServer, m_folder, transport, host);
    // A download needs an offered version from an earlier check; without one it fails before any
    // transfer.
    EXPECT_FALSE(jobs.Run(job::kMouseFirmwareDownload));  // no version known yet
    EXPECT_TRUE(transport.downloaded.empty());
    jobs.Run(job::kMouseFirmwareCheck);
    EXPECT_TRUE(jobs.Run(job::kMouseFirmwareDownload));
    EXPECT_EQ(jobs.PackagePath(FirmwareTarget::kMouse), m_folder / "mouse_1.3_fota.fwpkg");
    // The check posts 10, and the finished download posts 100.
    EXPECT_EQ(host.posted, (std::vector<std::pair<int, int>>{{2, 10}, {2, 100}}));
    // Only the extracted image stays; the downloaded zip is removed. The image is "image" times
    // 50, 250 bytes.
    EXPECT_FALSE(fs::exists(m_folder / "mouse_1.3_fota.zip"));  // the archive goes
    EXPECT_EQ(Read(m_folder / "mouse_1.3_fota.fwpkg").size(), 250u);

    // A second download that brings nothing leaves no stale image behind.
    transport.files.clear();
    // A failed download clears the recorded package path and deletes the earlier image, so a later
    // flash cannot pick up an old file.
    EXPECT_FALSE(jobs.Run(job::kMouseFirmwareDownload));
    EXPECT_TRUE(jobs.PackagePath(FirmwareTarget::kMouse).empty());
    EXPECT_FALSE(fs::exists(m_folder / "mouse_1.3_fota.fwpkg"));
}

TEST_F(UnpackTest, SoftwareCheckAndDownload) {
    ScriptedTransport transport;
    // The trailing CR LF must be cut before the version is offered.
    transport.texts[kServer.SoftwareVersionUrl()] = L"1.2.0\r\n";
    transport.files[kServer.SoftwarePackageUrl(L"1.2.0")] = s_zips / "good.zip";
    SoftwareUpdateJobs jobs(kServer, m_folder, transport);
    std::wstring offered;
    EXPECT_EQ(jobs.Check(L"1.0.0", offered), SoftwareUpdateJobs::CheckResult::kNewer);
    EXPECT_EQ(offered, L"1.2.0");
    // "1.2" and "1.2.0" compare equal, so nothing newer is offered.
    EXPECT_EQ(jobs.Check(L"1.2", offered), SoftwareUpdateJobs::CheckResult::kNotNewer);
    EXPECT_EQ(jobs.Download(L"1.2.0"), m_folder / kInstaller);
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"outer/temp/mouse-setup-1.2.0.exe"});
    // This text is eleven characters, past the software limit, so the check fails and clears
    // offered.
    transport.texts[kServer.SoftwareVersionUrl()] = L"1.2.0.0.0.0";
    EXPECT_EQ(jobs.Check(L"1.0.0", offered), SoftwareUpdateJobs::CheckResult::kFailed);
    EXPECT_TRUE(offered.empty());
}

// The main window's side of 1692, with scripted answers.
class ScriptedPromptUi : public FirmwarePromptUi {
public:
    bool IsMessageBoxOpen() override { return boxOpen; }
    void ShowMessage(int titleText, const std::wstring& message) override {
        // Messages and questions are recorded as "<title> <text>" and "<title>? <text>" so the
        // tables can tell which call was made.
        shown.push_back(std::to_wstring(titleText) + L" " + message);
    }
    bool Ask(int titleText, const std::wstring& question) override {
        shown.push_back(std::to_wstring(titleText) + L"? " + question);
        return accept;
    }
    bool IsWireless() override { return wireless; }
    void QueueUiJob(int jobCode) override { queued.push_back(jobCode); }
    void StartFlash(FirmwareTarget target) override {
        flashed.push_back(target == FirmwareTarget::kMouse ? 2 : 3);
    }

    bool boxOpen = false;
    bool accept = true;
    bool wireless = false;
    std::vector<std::wstring> shown;
    std::vector<int> queued;
    std::vector<int> flashed;
};

// Maps a text number to "t<number>", so the expected strings show which texts were joined, for
// example "t582:v1.3, t583".
std::wstring Text(int number) {
    return L"t" + std::to_wstring(number);
}

TEST(FirmwarePrompts, AnswersAndWhatTheyQueue) {
    struct Case {
        int target;
        int result;
        bool accept;
        bool wireless;
        std::vector<std::wstring> shown;
        std::vector<int> queued;
    };
    // For result 0 a message is shown under title 551 or 552. For 10 or 1 a question is asked, and
    // acceptance queues 32 or 33. Declining the target-3 question queues 29 instead, and a
    // wireless mouse gets text 592 in place of a queued job.
    const std::vector<Case> cases = {
        {2, 0, true, false, {L"551 t580"}, {}},
        {3, 0, true, false, {L"552 t580"}, {}},
        {2, 10, true, false, {L"551? t582:v1.3, t583"}, {32}},
        {2, 10, false, false, {L"551? t582:v1.3, t583"}, {}},
        {2, 10, true, true, {L"551? t582:v1.3, t583", L"551 t592"}, {}},  // the cable message
        {2, 1, true, false, {L"551? t582:v1.3, t583"}, {32}},
        {3, 10, true, false, {L"552? t582:v1.3, t583"}, {33}},
        {3, 10, false, false, {L"552? t582:v1.3, t583"}, {29}},  // declined: mouse check
        {3, 1, false, false, {L"552? t582:v1.3, t583"}, {29}},
    };
    for (const Case& c : cases) {
        ScriptedPromptUi ui;
        ui.accept = c.accept;
        ui.wireless = c.wireless;
        // Text is passed as the function that turns text numbers into strings.
        FirmwarePrompts prompts(ui, &Text);
        prompts.OnUpdateResult(c.target, c.result, L"1.3");
        const std::string label = std::to_string(c.target) + "," + std::to_string(c.result) +
                                  (c.accept ? " accepted" : " declined") +
                                  (c.wireless ? " wireless" : "");
        EXPECT_EQ(ui.shown, c.shown) << label;
        EXPECT_EQ(ui.queued, c.queued) << label;
    }
}

TEST(FirmwarePrompts, AutomaticQuestionsComeOncePerRunAndNeverOverABox) {
    ScriptedPromptUi ui;
    FirmwarePrompts prompts(ui, &Text);
    // While another box is open, every result is dropped, even 100, and nothing counts as asked.
    ui.boxOpen = true;
    prompts.OnUpdateResult(2, 1, L"1.3");
    prompts.OnUpdateResult(3, 100, L"1.3");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ui.flashed.empty());
    EXPECT_TRUE(prompts.MousePromptAllowed());
    ui.boxOpen = false;

    // The cable message keeps the mouse question for later; a queued download ends it.
    ui.wireless = true;
    // The wireless answer shows the cable message, and the mouse question stays available.
    prompts.OnUpdateResult(2, 1, L"1.3");
    EXPECT_TRUE(prompts.MousePromptAllowed());
    ui.wireless = false;
    ui.accept = false;
    prompts.OnUpdateResult(2, 1, L"1.3");
    // Once result 1 has been asked and answered, even with no, later result 1 for the mouse asks
    // nothing.
    EXPECT_FALSE(prompts.MousePromptAllowed());
    ui.shown.clear();
    prompts.OnUpdateResult(2, 1, L"1.3");
    EXPECT_TRUE(ui.shown.empty());
    // Result 10 still asks after the automatic question has been used.
    prompts.OnUpdateResult(2, 10, L"1.3");  // a manual check always asks
    EXPECT_EQ(ui.shown.size(), 1u);

    // Declined, since accept is still false, this queues 29 and uses up the dongle's automatic
    // question.
    prompts.OnUpdateResult(3, 1, L"1.3");
    EXPECT_FALSE(prompts.DonglePromptAllowed());
    ui.queued.clear();
    prompts.OnUpdateResult(3, 1, L"1.3");
    EXPECT_TRUE(ui.queued.empty());  // nothing at all happens

    // Result 100 starts flashing for the target without asking, even with an empty version, in the
    // order the results arrive.
    prompts.OnUpdateResult(2, 100, L"");
    prompts.OnUpdateResult(3, 100, L"");
    EXPECT_EQ(ui.flashed, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(BurnOutput, ChunksAsTheFlashingWindowReadsThem) {
    // The pattern as BurnStopPattern builds it: upper case, without the trailing backslash.
    const std::string stop = "C:\\PROGRAMS\\TAVIK";
    struct Case {
        std::string chunk;
        BurnChunk::Kind kind;
        int progress;
        bool stop;
    };
    const std::string bar = "Download\t[=========================]";
    // Traced from the rows: progress is the number just before the first "%", or the first three
    // characters when there is no "%". Progress wins over an end line in the same chunk. The stop
    // flag is set whenever the pattern appears, whatever the kind.
    const Case cases[] = {
        {bar + " 57%", BurnChunk::Kind::kProgress, 57, false},
        {bar + " 100%\r\n", BurnChunk::Kind::kProgress, 100, false},
        {bar + "  7%", BurnChunk::Kind::kProgress, 7, false},
        // The end in the same chunk as progress is progress only.
        {bar + " 100%\r\nDownload done\r\n", BurnChunk::Kind::kProgress, 100, false},
        // "%" in the first three characters: the read stays inside the chunk.
        {"5%" + bar, BurnChunk::Kind::kProgress, 5, false},
        {"42 " + bar, BurnChunk::Kind::kProgress, 42, false},  // no "%": the first three
        {"All images burn successfully", BurnChunk::Kind::kFinished, 0, false},
        {"Download done", BurnChunk::Kind::kFinished, 0, false},
        {"No DFU capable USB device found", BurnChunk::Kind::kNoDevice, 0, false},
        {"Opening C:\\PROGRAMS\\TAVIK\\BurnTool", BurnChunk::Kind::kText, 0, true},
        {bar + " 30% C:\\PROGRAMS\\TAVIK", BurnChunk::Kind::kProgress, 30, true},
        {"download done", BurnChunk::Kind::kText, 0, false},  // case-sensitive
    };
    for (const Case& c : cases) {
        const BurnChunk read = ReadBurnChunk(c.chunk, stop);
        EXPECT_EQ(read.kind, c.kind) << c.chunk;
        EXPECT_EQ(read.progress, c.progress) << c.chunk;
        EXPECT_EQ(read.stop, c.stop) << c.chunk;
    }
}

// The executable is the install folder plus "BurnTool\\BurnTool.exe". The bool only picks between
// the two -pid values. The whole "-bin:" argument is quoted, so a path with spaces stays one
// argument.
TEST(BurnOutput, CommandLinesAndStopPattern) {
    EXPECT_EQ(
        BurnToolCommandLine(L"C:\\Programs\\Tavik Mouse\\", false, L"C:\\t\\mouse_1.3_fota.fwpkg"),
        L"\"C:\\Programs\\Tavik Mouse\\BurnTool\\BurnTool.exe\" -dfu -pid:0x6d2C "
        L"-vid:0x7768 -usagepage:0xffb1 -usage:0x01 \"-bin:C:\\t\\mouse_1.3_fota.fwpkg\"");
    EXPECT_EQ(BurnToolCommandLine(L"C:\\P\\", true, L"x.fwpkg"),
              L"\"C:\\P\\BurnTool\\BurnTool.exe\" -dfu -pid:0x642C -vid:0x7768 "
              L"-usagepage:0xffb1 -usage:0x01 \"-bin:x.fwpkg\"");
    // The pattern is upper-cased, narrowed to a byte string, and loses the trailing backslash.
    EXPECT_EQ(BurnStopPattern("C:\\Programs\\Tavik Mouse\\"), "C:\\PROGRAMS\\TAVIK MOUSE");
}

}  // namespace
}  // namespace tavik
