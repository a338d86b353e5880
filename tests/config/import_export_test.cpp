/*
 * Checks the macro and profile file formats both ways against the settings store: exports are
 * compared byte for byte, and imports are checked through side queries on the tables. Imports are
 * fed hand-written files, files written by Python at build time and a fuzz corpus; values out of
 * range are expected to be dropped while the rest is stored. Store failures are forced with SQLite
 * triggers, after which every table must read as before, and the last tests drive the same
 * functions through ShowImportResult and ProfileTransfer with scripted dialogs. windows.h is
 * needed only for IsValidCodePage below.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/config/macro_file.h"
#include "app/config/macro_page.h"
#include "app/config/profile_file.h"
#include "app/config/profile_transfer.h"
#include "app/services/xml_doc.h"
#include "config_fixture.h"
#include "tests/config/scripted_dialogs.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// Model 102 with lighting; later tests vary the model or the lighting flag to show what each one
// changes.
constexpr ProfileFileDevice kMouseWithLights{102, true};

// A file that Python's XML writer made at build time (write_sample_files.py).
std::wstring SampleFile(const char* name) {
    // TAVIK_CONFIG_SAMPLES is the folder the build wrote the samples into; the path goes through
    // UTF-8 to the wide form the file functions take.
    return Utf8ToWide((fs::path(TAVIK_CONFIG_SAMPLES) / name).u8string());
}

class MacroFileTest : public test::ConfigTest {
protected:
    // A macro with a header unlike a new one's and two events.
    int StoreSampleMacro() {
        // Every header field differs from a new macro's values (type 0, 1 play, delay type 1,
        // delay 0, as the empty export shows), so a fall-back to defaults would be caught.
        MacroRecord header;
        header.name = L"stored name";
        header.playType = 2;
        header.playTimes = 4;
        header.delayType = 2;
        header.delayTime = 150;
        const int id = m_database.AddMacroWithSettings(header);
        MacroEvent down;
        down.macroId = id;
        down.type = 2;
        down.recordIndex = 0;
        down.value = 65;
        down.delayTime = 31000;
        down.description = L"\u2193  A";
        // The up event copies the down event, so macroId and value stay the same and only type,
        // index, delay and text change.
        MacroEvent up = down;
        up.type = 3;
        up.recordIndex = 1;
        up.delayTime = 10;
        up.description = L"\u2191  A";
        m_database.AddMacroEvents({down, up});
        return id;
    }
};

// The expected text fixes the format: CRLF line ends, one element per line, attributes in a set
// order, quote, ampersand and angle brackets escaped, descriptions as UTF-8 bytes. The name
// written is the one passed in, not the stored name.
TEST_F(MacroFileTest, ExportWritesTheFileLineByLine) {
    const int id = StoreSampleMacro();
    ASSERT_EQ(ExportMacroFile(m_database, id, L"Combo \"A\" & <B>", WideFile("m.xml")),
              FileResult::kDone);
    EXPECT_EQ(ReadBytes(File("m.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "<macroinfo macro_name=\"Combo &quot;A&quot; &amp; &lt;B&gt;\" macro_type=\"2\" "
              "play_times=\"4\" delay_type=\"2\" delay_time=\"150\"/>\r\n"
              "<macroitems>\r\n"
              "<item desc=\"\xE2\x86\x93  A\" index=\"0\" type=\"2\" value=\"65\" "
              "timestamp=\"31000\"/>\r\n"
              "<item desc=\"\xE2\x86\x91  A\" index=\"1\" type=\"3\" value=\"65\" "
              "timestamp=\"10\"/>\r\n"
              "</macroitems>\r\n"
              "</macro>\r\n");
}

// A macro without events writes a self-closed macroitems element under the default header.
TEST_F(MacroFileTest, ExportOfAMacroWithoutEventsKeepsItemsEmpty) {
    const int id = m_database.AddMacro(L"Empty");
    ASSERT_EQ(ExportMacroFile(m_database, id, L"Empty", WideFile("m.xml")), FileResult::kDone);
    EXPECT_EQ(ReadBytes(File("m.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
              "<macroinfo macro_name=\"Empty\" macro_type=\"0\" play_times=\"1\" "
              "delay_type=\"1\" delay_time=\"0\"/>\r\n<macroitems/>\r\n</macro>\r\n");
    // 999 is an id this test never created: no file is written for it, and a path in a missing
    // folder reports a write failure.
    EXPECT_EQ(ExportMacroFile(m_database, 999, L"None", WideFile("none.xml")),
              FileResult::kNothingToSave);
    EXPECT_FALSE(fs::exists(File("none.xml")));
    EXPECT_EQ(ExportMacroFile(m_database, id, L"Empty", WideFile("no-folder/m.xml")),
              FileResult::kWriteFailed);
}

// Export then import: the file's name gains the import suffix, header and events are copied into a
// new macro, and exporting that macro again gives the same bytes.
TEST_F(MacroFileTest, ImportAddsASecondMacroWithTheSuffixAndTheSameEvents) {
    const int id = StoreSampleMacro();
    ASSERT_EQ(ExportMacroFile(m_database, id, L"Combo", WideFile("m.xml")), FileResult::kDone);
    const MacroImport import = ImportMacroFile(m_database, WideFile("m.xml"));
    ASSERT_EQ(import.result, FileResult::kDone);
    EXPECT_NE(import.macroId, id);
    EXPECT_EQ(import.name, L"Combo \u5bfc\u5165");
    EXPECT_EQ(SideRows("SELECT name, play_type, play_times, delay_type, delay_time FROM "
                       "t_macro_data ORDER BY macro_id"),
              L"stored name|2|4|2|150\nCombo \u5bfc\u5165|2|4|2|150\n");
    // Every event field in record order, so two macros compare equal only when their events match
    // one for one.
    auto eventsOf = [&](int macro) {
        return SideRows(
            "SELECT type, record_index, desc, value, delay_time FROM t_macrorecord "
            "WHERE macro_id = " +
            std::to_string(macro) + " ORDER BY record_index");
    };
    EXPECT_EQ(eventsOf(import.macroId), eventsOf(id));
    EXPECT_EQ(eventsOf(id), L"2|0|\u2193  A|65|31000\n3|1|\u2191  A|65|10\n");

    // Read back byte for byte: the imported macro exports to the same file.
    ASSERT_EQ(ExportMacroFile(m_database, import.macroId, L"Combo", WideFile("again.xml")),
              FileResult::kDone);
    EXPECT_EQ(ReadBytes(File("again.xml")), ReadBytes(File("m.xml")));
}

// One row of the field table: the raw macroinfo attributes and item elements put into a file, and
// the header and event rows the store must then hold, in SideRows' pipe and newline form.
struct MacroFieldCase {
    const char* label;
    const char* info;   // attributes of macroinfo
    const char* items;  // the item elements
    const wchar_t* header;
    const wchar_t* events;
};

// Names the case in test listings.
void PrintTo(const MacroFieldCase& param, std::ostream* os) {
    *os << param.label;
}

class MacroFieldTest : public MacroFileTest,
                       public ::testing::WithParamInterface<MacroFieldCase> {};

// Values out of range never reach the store: the header takes a new macro's values and such
// an event is left out.
TEST_P(MacroFieldTest, StoresOnlyValuesWithinRange) {
    const MacroFieldCase& param = GetParam();
    // The file is assembled from the case's pieces, so an empty info gives a macroinfo element
    // with no attributes at all.
    WriteBytes(File("m.xml"), std::string("<macro><macroinfo ") + param.info + "/><macroitems>" +
                                  param.items + "</macroitems></macro>");
    const MacroImport import = ImportMacroFile(m_database, WideFile("m.xml"));
    ASSERT_EQ(import.result, FileResult::kDone);
    EXPECT_EQ(SideRows("SELECT name, play_type, play_times, delay_type, delay_time FROM "
                       "t_macro_data"),
              param.header);
    EXPECT_EQ(SideRows("SELECT type, record_index, value, delay_time, desc FROM t_macrorecord "
                       "ORDER BY record_id"),
              param.events);
}

// Traced: the valid case is stored as written, with the suffix on the name; the bad header falls
// back to 0, 1, 1, 0 field by field; a missing name leaves only the suffix. Of seven items only
// index 5 survives, keeping its index: types 1 and 13 are refused, value 256 fails while 255
// passes, timestamps 65536 and -1 fail while 65535 passes, ' +12ms' reads as 12, and an item with
// no value or timestamp is dropped.
INSTANTIATE_TEST_SUITE_P(
    Fields, MacroFieldTest,
    ::testing::Values(
        MacroFieldCase{"Valid",
                       "macro_name='m' macro_type='1' play_times='9' delay_type='2' "
                       "delay_time='300'",
                       "<item desc='d' index='0' type='2' value='65' timestamp='65535'/>",
                       L"m \u5bfc\u5165|1|9|2|300\n", L"2|0|65|65535|d\n"},
        MacroFieldCase{"HeaderOutOfRange",
                       "macro_name='m' macro_type='9' play_times='0' delay_type='-1' "
                       "delay_time='99999999999'",
                       "", L"m \u5bfc\u5165|0|1|1|0\n", L""},
        MacroFieldCase{"MissingHeaderReadsAsEmpty", "", "", L" \u5bfc\u5165|0|1|1|0\n", L""},
        MacroFieldCase{"EventsOutOfRangeLeftOut", "macro_name='m'",
                       "<item index='0' type='1' value='1' timestamp='1'/>"
                       "<item index='1' type='13' value='1' timestamp='1'/>"
                       "<item index='2' type='12' value='256' timestamp='1'/>"
                       "<item index='3' type='12' value='255' timestamp='65536'/>"
                       "<item index='4' type='12' value='255' timestamp='-1'/>"
                       "<item index='5' type='7' value='255' timestamp=' +12ms'/>"
                       "<item index='6' type='2'/>",
                       L"m \u5bfc\u5165|0|1|1|0\n", L"7|5|255|12|\n"}),
    [](const ::testing::TestParamInfo<MacroFieldCase>& info) { return info.param.label; });

// Ten thousand items in the file, but only the first 200 are stored, indexed 0 to 199, and the
// import reports 200.
TEST_F(MacroFileTest, ImportStoresAtMostTheEventLimit) {
    std::string file = "<macro><macroinfo macro_name='big'/><macroitems>";
    for (int index = 0; index < 10000; ++index) {
        file += "<item desc='e' index='" + std::to_string(index) +
                "' type='2' value='65' timestamp='10'/>";
    }
    WriteBytes(File("big.xml"), file + "</macroitems></macro>");
    const MacroImport import = ImportMacroFile(m_database, WideFile("big.xml"));
    ASSERT_EQ(import.result, FileResult::kDone);
    EXPECT_EQ(import.eventCount, 200);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_macrorecord"), 200);
    EXPECT_EQ(SideInt("SELECT max(record_index) FROM t_macrorecord"), 199);
}

// Only what follows the element found last is seen: items before their header are skipped.
TEST_F(MacroFileTest, ImportReadsElementsOnlyInTheirWrittenOrder) {
    // The items come before macroinfo, so once the header is found the reader never looks back:
    // the header with name late and 5 plays is stored, the item is lost.
    WriteBytes(File("m.xml"),
               "<macro><macroitems><item index='0' type='2' value='1' timestamp='1'/>"
               "</macroitems><macroinfo macro_name='late' play_times='5'/></macro>");
    const MacroImport import = ImportMacroFile(m_database, WideFile("m.xml"));
    ASSERT_EQ(import.result, FileResult::kDone);
    EXPECT_EQ(SideRows("SELECT name, play_times FROM t_macro_data"), L"late \u5bfc\u5165|5\n");
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_macrorecord"), 0);
}

// Each file is refused as unreadable: a missing file, a profile root, an unclosed macro, two roots
// and an empty file.
TEST_F(MacroFileTest, UnreadableFilesStoreNothing) {
    StoreSampleMacro();
    // AllRows snapshots every table, so any stray row left by a refused import shows up as a
    // difference.
    const std::wstring before = AllRows();
    WriteBytes(File("profile.xml"), "<profile><macroinfo macro_name='x'/></profile>");
    WriteBytes(File("broken.xml"), "<macro><macroinfo macro_name='x'/>");
    WriteBytes(File("two.xml"), "<macro/><macro/>");
    WriteBytes(File("empty.xml"), "");
    for (const char* name : {"missing.xml", "profile.xml", "broken.xml", "two.xml", "empty.xml"}) {
        EXPECT_EQ(ImportMacroFile(m_database, WideFile(name)).result, FileResult::kUnreadable)
            << name;
    }
    EXPECT_EQ(AllRows(), before);
}

// A store that refuses the second event takes back the header and the first event too.
TEST_F(MacroFileTest, ImportThatTheStoreRefusesHalfWayLeavesNothing) {
    // The trigger aborts only the insert of the event with index 1; the rows written before it in
    // the same import must be undone for AllRows to match.
    ASSERT_EQ(m_side.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN "
                             "NEW.record_index = 1 BEGIN SELECT RAISE(ABORT, 'full'); END"),
              kSQLiteOk);
    const std::wstring before = AllRows();
    WriteBytes(File("m.xml"),
               "<macro><macroinfo macro_name='m'/><macroitems>"
               "<item index='0' type='2' value='1' timestamp='1'/>"
               "<item index='1' type='3' value='1' timestamp='1'/></macroitems></macro>");
    EXPECT_EQ(ImportMacroFile(m_database, WideFile("m.xml")).result, FileResult::kStoreFailed);
    EXPECT_EQ(AllRows(), before);
}

// Files written by another program: Python's XML writer in UTF-8 and in UTF-16 with a mark.
TEST_F(MacroFileTest, FilesWrittenByPythonImport) {
    // The same three-event macro saved in two encodings; both must read back to the same name and
    // fields.
    for (const char* name : {"macro-utf8.xml", "macro-utf16.xml"}) {
        const MacroImport import = ImportMacroFile(m_database, SampleFile(name));
        ASSERT_EQ(import.result, FileResult::kDone) << name;
        // Quote, ampersand and angle brackets come back as plain characters after reading.
        EXPECT_EQ(import.name, L"Python \"quoted\" & <made> \u5bfc\u5165") << name;
        std::vector<MacroEvent> events;
        ASSERT_EQ(m_database.ListMacroEvents(import.macroId, events), 3) << name;
        EXPECT_EQ(events[0].description, L"\u2193  A");
        EXPECT_EQ(events[1].type, 3);
        EXPECT_EQ(events[2].value, 1);
        EXPECT_EQ(events[2].delayTime, 10);
        MacroRecord header;
        ASSERT_TRUE(m_database.GetMacro(import.macroId, header));
        EXPECT_EQ(header.playTimes, 3);
        EXPECT_EQ(header.delayType, 2);
        EXPECT_EQ(header.delayTime, 250);
    }
}

// Files in the national encodings, written by Python's codecs: the name reads back exactly
// (the reader hands these code pages to the platform's conversion). One in an encoding
// nobody knows is refused by name and stores nothing.
TEST_F(MacroFileTest, FilesInNationalEncodingsWrittenByPythonImport) {
    struct Case {
        const char* file;
        const wchar_t* name;
    };
    // Each file holds the given name in its own encoding and one item; the last has no byte order
    // mark, so UTF-16 must be recognised without one.
    const Case cases[] = {
        {"macro-gbk.xml", L"\u5bfc\u5165\u6d4b\u8bd5"},
        {"macro-gb18030.xml", L"\u5bfc\u5165\u20ac\U0001f42d"},
        {"macro-big5.xml", L"\u5c0e\u5165\u6e2c\u8a66"},
        {"macro-shift_jis.xml", L"\u5c0e\u5165\u30c6\u30b9\u30c8"},
        {"macro-utf16-nomark.xml", L"\u5bfc\u5165"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MacroImport import = ImportMacroFile(m_database, SampleFile(c.file));
#ifdef _WIN32
        // 54936 is the Windows code page for GB18030; IsValidCodePage says whether the platform
        // can convert it.
        if (std::string(c.file) == "macro-gb18030.xml" && !IsValidCodePage(54936)) {
            // Wine may lack the code page: then the file is refused by name, never garbled.
            EXPECT_EQ(import.result, FileResult::kUnknownEncoding);
            continue;
        }
#endif
        ASSERT_EQ(import.result, FileResult::kDone);
        EXPECT_EQ(import.name, std::wstring(c.name) + L" \u5bfc\u5165");
        std::vector<MacroEvent> events;
        EXPECT_EQ(m_database.ListMacroEvents(import.macroId, events), 1);
    }
    std::vector<MacroRecord> before;
    m_database.ListMacros(before);
    // A file declaring an encoding the reader does not know: refused, its declared name returned
    // for the message, and the macro count unchanged.
    const MacroImport refused = ImportMacroFile(m_database, SampleFile("macro-unknown.xml"));
    EXPECT_EQ(refused.result, FileResult::kUnknownEncoding);
    EXPECT_EQ(refused.name, L"x-tavik-unknown");
    std::vector<MacroRecord> after;
    EXPECT_EQ(m_database.ListMacros(after), static_cast<int>(before.size()));
}

class ProfileFileTest : public test::ConfigTest {
protected:
    // Every row a profile owns in the three tables a profile file reaches, in a fixed order, so
    // two profiles compare as one string.
    std::wstring ProfileRows(int profile) {
        const std::string where = " WHERE profile = " + std::to_string(profile);
        return SideRows("SELECT key, value FROM t_configdata" + where + " ORDER BY key") +
               SideRows(
                   "SELECT fn_layer, key_code, layout_value, layout_desc, macro_type, "
                   "macro_value, macro_value2, macro_value3, macro_desc FROM "
                   "t_key_macro_data" +
                   where + " ORDER BY key_code") +
               SideRows(
                   "SELECT name, mode, brightness, speed, direction, colorful, "
                   "colorindex, color_value1, color_value2, color_value3, color_value4, "
                   "color_value5, color_value6, color_value7, color_value8, "
                   "move_closelight, config_func, reserved, status FROM t_light_data" +
                   where + " ORDER BY mode");
    }

    // Stores one key assignment and fails on refusal; an ASSERT inside a void helper ends only the
    // helper, not the test that called it.
    void Assign(int profile, int keyCode, int type, int value1, int value2,
                const wchar_t* description) {
        KeyAssignment assignment;
        assignment.profile = profile;
        assignment.keyCode = keyCode;
        assignment.functionType = type;
        assignment.value1 = value1;
        assignment.value2 = value2;
        assignment.description = description;
        ASSERT_NE(m_database.SaveKeyAssignment(assignment), 0);
    }

    // Gives a profile settings unlike the defaults everywhere the file reaches.
    void Customise(int profile) {
        // Assignment 4 below uses macro 1, so that macro is made first when missing, and the fresh
        // store must give it id 1.
        MacroRecord macro;
        if (!m_database.GetMacro(1, macro)) {
            ASSERT_EQ(m_database.AddMacro(L"Macro 1"), 1);
        }
        Assign(profile, 1, 2, 4, 6, L"Shift + Alt + A");
        Assign(profile, 4, 5, 1, 3, L"Macro \"1\" & <2>");
        // Each value differs from a new profile's in the exact export (dpi flag 5, index 1, count
        // 6, rate 2, sensor 53 and so on), so a round trip that fell back to defaults would show.
        for (auto [key, value] : {std::pair{L"dpi_flag", L"7"},
                                  {L"dpi_index", L"2"},
                                  {L"dpi_count", L"4"},
                                  {L"dpi_group0_value", L"450"},
                                  {L"dpi_group4_rgb", L"123456"},
                                  {L"report_rate", L"3"},
                                  {L"button_respondtime", L"12"},
                                  {L"sensor_flag", L"5"},
                                  {L"liftoff_height", L"0"},
                                  {L"scroll_flag", L"0"},
                                  {L"highspeed_mode", L"1"},
                                  {L"leftbtn_lock", L"0"}}) {
            ASSERT_TRUE(m_database.SetConfigValue(profile, key, value));
        }
        LightRecord light;
        // Light mode 2 is changed in every field the file carries and then made the active mode.
        ASSERT_TRUE(m_database.GetLight(profile, 2, light));
        light.brightness = 33;
        light.speed = 44;
        light.direction = 1;
        light.colorful = 0;
        light.colorIndex = 6;
        light.colorValues = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_TRUE(m_database.UpdateLight(2, light));
        ASSERT_TRUE(m_database.SetActiveLightMode(profile, 2));
    }
};

// A fresh profile with lights: the bytes record the new-profile defaults, four light modes with
// only mode 3 not colourful, six colours per mode, and highspeed_mode written under the name
// e-sports_flag.
TEST_F(ProfileFileTest, ExportOfANewProfileIsExact) {
    ASSERT_EQ(ExportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml")),
              FileResult::kDone);
    std::string lights;
    const char* const kColours =
        "color_value1=\"255\" color_value2=\"33023\" color_value3=\"65535\" "
        "color_value4=\"65280\" color_value5=\"8453888\" color_value6=\"16776960\"";
    for (auto [mode, colorful] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 0}}) {
        lights += "<item light_mode=\"" + std::to_string(mode) +
                  "\" brightness=\"127\" speed=\"128\" direction=\"0\" colorful=\"" +
                  std::to_string(colorful) + "\" colorindex=\"0\" " + kColours + "/>\r\n";
    }
    EXPECT_EQ(ReadBytes(File("p.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<profile>\r\n"
              "<profileinfo name=\"Profile 1\">\r\n"
              "<keyitems/>\r\n"
              "<Lightitems lightmode=\"1\">\r\n" +
                  lights +
                  "</Lightitems>\r\n"
                  "<Mouse_DPI dpi_flag=\"5\" dpi_index=\"1\" dpi_count=\"6\">\r\n"
                  "<DPI1 value=\"800\" color=\"255\"/>\r\n"
                  "<DPI2 value=\"1600\" color=\"16711680\"/>\r\n"
                  "<DPI3 value=\"2400\" color=\"65535\"/>\r\n"
                  "<DPI4 value=\"3200\" color=\"42495\"/>\r\n"
                  "<DPI5 value=\"5000\" color=\"16776960\"/>\r\n"
                  "</Mouse_DPI>\r\n"
                  "<Mouse>\r\n"
                  "<button_respondtime value=\"1\"/>\r\n"
                  "<report_rate value=\"2\"/>\r\n"
                  "<sensor_flag value=\"53\"/>\r\n"
                  "<liftoff_height value=\"1\"/>\r\n"
                  "<scroll_flag value=\"1\"/>\r\n"
                  "<e-sports_flag value=\"0\"/>\r\n"
                  "<leftbtn_lock value=\"1\"/>\r\n"
                  "</Mouse>\r\n"
                  "</profileinfo>\r\n"
                  "</profile>\r\n");
}

// Without lighting the Lightitems element is gone entirely, keyitems is followed directly by
// Mouse_DPI, and key item descriptions are escaped as in macro files.
TEST_F(ProfileFileTest, ExportWithoutLightingLeavesLightsOut) {
    Customise(1);
    ASSERT_EQ(ExportProfileFile(m_database, 1, {102, false}, WideFile("p.xml")), FileResult::kDone);
    const std::string file = ReadBytes(File("p.xml"));
    EXPECT_EQ(file.find("Lightitems"), std::string::npos);
    EXPECT_NE(file.find("</keyitems>\r\n<Mouse_DPI dpi_flag=\"7\""), std::string::npos) << file;
    EXPECT_NE(file.find("<item key_code=\"4\" macro_type=\"5\" macro_value=\"1\" "
                        "macro_value2=\"3\" macro_value3=\"0\" "
                        "macro_desc=\"Macro &quot;1&quot; &amp; &lt;2&gt;\"/>\r\n"),
              std::string::npos)
        << file;
}

// The requested profile throughout: its name, assignments, lights and values, never the
// current profile's.
TEST_F(ProfileFileTest, ExportOfAnotherProfileWritesThatProfile) {
    Customise(3);
    ASSERT_TRUE(m_database.RenameProfile(3, L"Third"));
    ASSERT_EQ(ExportProfileFile(m_database, 3, kMouseWithLights, WideFile("p3.xml")),
              FileResult::kDone);
    const std::string file = ReadBytes(File("p3.xml"));
    for (const char* expected :
         {"<profileinfo name=\"Third\">", "<item key_code=\"1\" macro_type=\"2\"",
          "<Lightitems lightmode=\"2\">",
          "<item light_mode=\"2\" brightness=\"33\" speed=\"44\" direction=\"1\" colorful=\"0\" "
          "colorindex=\"6\" color_value1=\"1\"",
          "<Mouse_DPI dpi_flag=\"7\" dpi_index=\"2\" dpi_count=\"4\">", "<DPI1 value=\"450\"",
          "<report_rate value=\"3\"/>"}) {
        EXPECT_NE(file.find(expected), std::string::npos) << expected;
    }
}

// Our own file imported into another profile gives it every stored value of the first;
// colour 7, which the file does not carry, keeps the target's stored value.
TEST_F(ProfileFileTest, RoundTripKeepsEveryStoredRow) {
    Customise(1);
    ASSERT_EQ(ExportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml")),
              FileResult::kDone);
    // Besides colour 7, the target gets an assignment on key 7 and a raw row on layer 1 that the
    // file lacks; both must be gone, as the expected rows come from profile 1.
    LightRecord target;
    ASSERT_TRUE(m_database.GetLight(2, 2, target));
    target.colorValues[6] = 777;
    ASSERT_TRUE(m_database.UpdateLight(2, target));
    Assign(2, 7, 8, 1, 0, L"Disabled");
    ASSERT_EQ(m_side.Execute("INSERT INTO t_key_macro_data(profile, fn_layer, key_code, "
                             "macro_type, macro_value) VALUES (2, 1, 2, 1, 3)"),
              kSQLiteOk);

    ASSERT_EQ(ImportProfileFile(m_database, 2, kMouseWithLights, WideFile("p.xml"), &m_jobs),
              FileResult::kDone);
    // Profile 1's rows with only the mode 2 light row patched; the patch site is asserted first,
    // so a changed row format fails here instead of comparing the wrong strings.
    std::wstring expected = ProfileRows(1);
    // Colours 7 and 8 of mode 2 were 7 and 8 in the source, 777 and magenta in the target.
    const std::wstring sourceLight = L"|2|33|44|1|0|6|1|2|3|4|5|6|7|8|";
    const std::wstring targetLight = L"|2|33|44|1|0|6|1|2|3|4|5|6|777|16711935|";
    ASSERT_NE(expected.find(sourceLight), std::wstring::npos);
    expected.replace(expected.find(sourceLight), sourceLight.size(), targetLight);
    EXPECT_EQ(ProfileRows(2), expected);
    // A successful import into profile 2 queues exactly one full-settings send.
    EXPECT_EQ(m_jobs.Snapshot(), std::vector<int>{job::kSendAllSettings});
}

// Traced: key 5 (type 1, value 2) is kept; value 0, type 3, 999 repeats and a macro id of 300 are
// refused. The store ends with key 5 alone on layer 0, so both earlier assignments, layer 1
// included, were deleted.
TEST_F(ProfileFileTest, ImportReplacesTheAssignmentsOnEveryLayer) {
    Assign(1, 3, 8, 1, 0, L"Disabled");
    ASSERT_EQ(m_side.Execute("INSERT INTO t_key_macro_data(profile, fn_layer, key_code, "
                             "macro_type, macro_value) VALUES (1, 1, 2, 1, 3)"),
              kSQLiteOk);
    WriteBytes(File("p.xml"),
               "<profile><profileinfo name='x'><keyitems>"
               "<item key_code='5' macro_type='1' macro_value='2' macro_value2='0' "
               "macro_value3='0' macro_desc='Right'/>"
               "<item key_code='6' macro_type='1' macro_value='0' macro_value2='0' "
               "macro_value3='0' macro_desc='Nothing stored'/>"
               "<item key_code='7' macro_type='3' macro_value='1' macro_value2='0' "
               "macro_value3='0' macro_desc='Unknown type'/>"
               "<item key_code='8' macro_type='5' macro_value='1' macro_value2='999' "
               "macro_value3='0' macro_desc='Too many repeats'/>"
               "<item key_code='2' macro_type='10' macro_value='300' macro_value2='0' "
               "macro_value3='0' macro_desc='Id beyond a byte'/>"
               "</keyitems></profileinfo></profile>");
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml"), &m_jobs),
              FileResult::kDone);
    EXPECT_EQ(SideRows("SELECT fn_layer, key_code, macro_type, macro_value, macro_desc FROM "
                       "t_key_macro_data WHERE profile = 1"),
              L"0|5|1|2|Right\n");
    // A file with nothing to import is refused and changes nothing.
    WriteBytes(File("none.xml"), "<profile><profileinfo/></profile>");
    // A profile without children gives kNoContent, and the remaining count of 1 shows the
    // assignments were not deleted this time.
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("none.xml"), &m_jobs),
              FileResult::kNoContent);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_key_macro_data WHERE profile = 1"), 1);
}

// One stored value per case: the XML placed inside profileinfo, the config key read afterwards and
// the value expected there.
struct ValueCase {
    const char* label;
    const char* element;  // a line inside profileinfo
    const char* key;
    const wchar_t* stored;  // the value afterwards
};

// Names the case in test listings.
void PrintTo(const ValueCase& param, std::ostream* os) {
    *os << param.label;
}

class ProfileValueTest : public ProfileFileTest, public ::testing::WithParamInterface<ValueCase> {};

// Each value within its range is stored as a number; one out of range or absent keeps the
// stored value.
TEST_P(ProfileValueTest, StoresOnlyValuesWithinRange) {
    const ValueCase& param = GetParam();
    WriteBytes(File("p.xml"), std::string("<profile><profileinfo><keyitems/>") + param.element +
                                  "</profileinfo></profile>");
    // nullptr for the job queue: these cases check only the store.
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml"), nullptr),
              FileResult::kDone);
    std::wstring value;
    ASSERT_TRUE(m_database.GetConfigValue(1, Utf8ToWide(param.key), value));
    EXPECT_EQ(value, param.stored);
}

// Values left in place when refused: count 6, index 1, flag 5, DPI2 1600, DPI5 colour 16776960,
// rate 2, response 1, sensor 53. Traced: count must be 1 to 6; the index must lie below the file's
// count, or the stored count when absent (5 fits 6); a count of 1 below stored index 1 moves it to
// 0; 1234 and 12050 are refused as DPI; colours fit 24 bits with a leading space; for
// leftbtn_lock, stored as 1, '0x1' and an empty value both end as 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileValueTest,
    ::testing::Values(
        ValueCase{"CountValid", "<Mouse_DPI dpi_count='3'/>", "dpi_count", L"3"},
        ValueCase{"CountZero", "<Mouse_DPI dpi_count='0'/>", "dpi_count", L"6"},
        ValueCase{"CountSeven", "<Mouse_DPI dpi_count='7'/>", "dpi_count", L"6"},
        ValueCase{"IndexWithinFileCount", "<Mouse_DPI dpi_count='3' dpi_index='2'/>", "dpi_index",
                  L"2"},
        ValueCase{"IndexBeyondFileCount", "<Mouse_DPI dpi_count='3' dpi_index='3'/>", "dpi_index",
                  L"1"},
        ValueCase{"IndexWithinStoredCount", "<Mouse_DPI dpi_index='5'/>", "dpi_index", L"5"},
        // Fewer stages than the stored active one: the last stage becomes active, as on the
        // DPI page (stage 2 is stored as active).
        ValueCase{"FewerStagesClampTheActiveStage", "<Mouse_DPI dpi_count='1'/>", "dpi_index",
                  L"0"},
        ValueCase{"FewerStagesAndAnIndexOutside", "<Mouse_DPI dpi_count='1' dpi_index='4'/>",
                  "dpi_index", L"0"},
        ValueCase{"IndexNegative", "<Mouse_DPI dpi_index='-1'/>", "dpi_index", L"1"},
        ValueCase{"FlagHuge", "<Mouse_DPI dpi_flag='4294967301'/>", "dpi_flag", L"5"},
        ValueCase{"DpiValid", "<Mouse_DPI><DPI2 value='12000' color='1'/></Mouse_DPI>",
                  "dpi_group1_value", L"12000"},
        ValueCase{"DpiNotAStep", "<Mouse_DPI><DPI2 value='1234' color='1'/></Mouse_DPI>",
                  "dpi_group1_value", L"1600"},
        ValueCase{"DpiAboveTheModel", "<Mouse_DPI><DPI2 value='12050'/></Mouse_DPI>",
                  "dpi_group1_value", L"1600"},
        ValueCase{"DpiZero", "<Mouse_DPI><DPI2 value='0'/></Mouse_DPI>", "dpi_group1_value",
                  L"1600"},
        ValueCase{"DpiText", "<Mouse_DPI><DPI2 value='fast'/></Mouse_DPI>", "dpi_group1_value",
                  L"1600"},
        ValueCase{"ColourValid", "<Mouse_DPI><DPI5 color=' 16777215'/></Mouse_DPI>",
                  "dpi_group4_rgb", L"16777215"},
        ValueCase{"ColourTooWide", "<Mouse_DPI><DPI5 color='16777216'/></Mouse_DPI>",
                  "dpi_group4_rgb", L"16776960"},
        ValueCase{"ColourAbsent", "<Mouse_DPI><DPI5/></Mouse_DPI>", "dpi_group4_rgb", L"16776960"},
        ValueCase{"RateValid", "<Mouse><report_rate value='0'/></Mouse>", "report_rate", L"0"},
        ValueCase{"RateFour", "<Mouse><report_rate value='4'/></Mouse>", "report_rate", L"2"},
        ValueCase{"ResponseFifty", "<Mouse><button_respondtime value='50'/></Mouse>",
                  "button_respondtime", L"50"},
        ValueCase{"ResponseZero", "<Mouse><button_respondtime value='0'/></Mouse>",
                  "button_respondtime", L"1"},
        ValueCase{"SensorSeven", "<Mouse><sensor_flag value='7'/></Mouse>", "sensor_flag", L"7"},
        ValueCase{"SensorByte", "<Mouse><sensor_flag value='255'/></Mouse>", "sensor_flag", L"255"},
        ValueCase{"SensorPastAByte", "<Mouse><sensor_flag value='256'/></Mouse>", "sensor_flag",
                  L"53"},
        ValueCase{"HighSpeedFromEsports", "<Mouse><e-sports_flag value='1'/></Mouse>",
                  "highspeed_mode", L"1"},
        ValueCase{"FlagTwo", "<Mouse><scroll_flag value='2'/></Mouse>", "scroll_flag", L"1"},
        ValueCase{"NumberWithTail", "<Mouse><leftbtn_lock value='0x1'/></Mouse>", "leftbtn_lock",
                  L"0"},
        ValueCase{"EmptyValue", "<Mouse><leftbtn_lock value=''/></Mouse>", "leftbtn_lock", L"0"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.label; });

// Model 101 takes a wider DPI range than 102: 26000 is stored here, while 26050 is still refused
// and the stored 1600 stays.
TEST_F(ProfileFileTest, WideDpiRangeOnTheModelThatHasIt) {
    WriteBytes(File("p.xml"),
               "<profile><profileinfo><Mouse_DPI><DPI1 value='26000'/>"
               "<DPI2 value='26050'/></Mouse_DPI></profileinfo></profile>");
    ASSERT_EQ(ImportProfileFile(m_database, 1, {101, true}, WideFile("p.xml"), nullptr),
              FileResult::kDone);
    std::wstring value;
    m_database.GetConfigValue(1, L"dpi_group0_value", value);
    EXPECT_EQ(value, L"26000");
    m_database.GetConfigValue(1, L"dpi_group1_value", value);
    EXPECT_EQ(value, L"1600");
}

// Traced: mode 7 is not stored and is ignored; in mode 0 only direction 2 and colour 7 pass, while
// brightness 0, speed 256, colorful 2, index 8 and a 25-bit colour are refused; mode 3 takes every
// field it gives. Lightmode 3 becomes active, shown by status 1.
TEST_F(ProfileFileTest, LightItemsUpdateOnlyStoredModesAndValidFields) {
    const std::wstring before = ProfileRows(1);
    WriteBytes(File("p.xml"),
               "<profile><profileinfo><Lightitems lightmode='3'>"
               "<item light_mode='7' brightness='1'/>"
               "<item light_mode='0' brightness='0' speed='256' direction='2' colorful='2' "
               "colorindex='8' color_value1='16777216' color_value7='5'/>"
               "<item light_mode='3' brightness='255' speed='1' colorful='1' colorindex='7' "
               "color_value2='9' color_value7='70'/>"
               "</Lightitems></profileinfo></profile>");
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml"), nullptr),
              FileResult::kDone);
    EXPECT_EQ(SideRows("SELECT mode, brightness, speed, direction, colorful, colorindex, "
                       "color_value1, color_value2, color_value7, color_value8, status FROM "
                       "t_light_data WHERE profile = 1 ORDER BY mode"),
              L"0|127|128|2|1|0|255|33023|5|16711935|0\n"
              L"1|127|128|0|1|0|255|33023|16711680|16711935|0\n"
              L"2|127|128|0|1|0|255|33023|16711680|16711935|0\n"
              L"3|255|1|0|1|7|255|9|70|16711935|1\n");
    // The total stays 16, so mode 7 added no row; before is streamed only as context when this
    // fails.
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_light_data"), 16) << before;

    // Without lighting the file's lights are not read at all.
    WriteBytes(File("q.xml"),
               "<profile><profileinfo><Lightitems lightmode='0'>"
               "<item light_mode='0' brightness='9'/></Lightitems>"
               "</profileinfo></profile>");
    // With lighting off and nothing else in the file the import finds no content, and the active
    // mode stays 3 from the import above.
    ASSERT_EQ(ImportProfileFile(m_database, 1, {102, false}, WideFile("q.xml"), nullptr),
              FileResult::kNoContent);
    EXPECT_EQ(m_database.GetActiveLightMode(1), 3);
}

// Searches look only forward: children in another order import only those after the last
// one found.
TEST_F(ProfileFileTest, MouseChildrenInAnotherOrderImportOnlyThoseThatFollow) {
    // The result fits a reader that seeks the children in the export's order from where it last
    // stopped: button_respondtime, sought first, is found only at the end, so the three written
    // before it keep their defaults 1, 2 and 53.
    WriteBytes(File("p.xml"),
               "<profile><profileinfo><Mouse>"
               "<leftbtn_lock value='0'/><report_rate value='0'/>"
               "<sensor_flag value='1'/><button_respondtime value='9'/>"
               "</Mouse></profileinfo></profile>");
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml"), nullptr),
              FileResult::kDone);
    EXPECT_EQ(SideRows("SELECT key, value FROM t_configdata WHERE profile = 1 AND key IN "
                       "('button_respondtime', 'report_rate', 'sensor_flag', 'leftbtn_lock') "
                       "ORDER BY key"),
              L"button_respondtime|9\nleftbtn_lock|1\nreport_rate|2\nsensor_flag|53\n");
}

// Model 201 gets no job although the import succeeds, 200 gets exactly one, and an unreadable file
// adds none, leaving the size at 1.
TEST_F(ProfileFileTest, JobFiveOnlyAfterAnImportIntoAMouseThatTakesIt) {
    WriteBytes(File("p.xml"),
               "<profile><profileinfo><Mouse><report_rate value='1'/></Mouse>"
               "</profileinfo></profile>");
    ASSERT_EQ(ImportProfileFile(m_database, 1, {201, true}, WideFile("p.xml"), &m_jobs),
              FileResult::kDone);
    EXPECT_TRUE(m_jobs.Empty());
    ASSERT_EQ(ImportProfileFile(m_database, 1, {200, true}, WideFile("p.xml"), &m_jobs),
              FileResult::kDone);
    EXPECT_EQ(m_jobs.Snapshot(), std::vector<int>{job::kSendAllSettings});
    ASSERT_EQ(ImportProfileFile(m_database, 1, {101, true}, WideFile("missing.xml"), &m_jobs),
              FileResult::kUnreadable);
    EXPECT_EQ(m_jobs.Size(), 1u);
}

TEST_F(ProfileFileTest, UnreadableFilesChangeNothing) {
    Customise(1);
    const std::wstring before = AllRows();
    WriteBytes(File("macro.xml"), "<macro><profileinfo/></macro>");
    WriteBytes(File("unclosed.xml"), "<profile><profileinfo><keyitems/></profileinfo>");
    // The length 11 is given so the embedded zero byte is kept rather than ending the string.
    WriteBytes(File("garbage.xml"), std::string("\xFF\x00\x12<<<>>>&&", 11));
    for (const char* name : {"missing.xml", "macro.xml", "unclosed.xml", "garbage.xml"}) {
        EXPECT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile(name), &m_jobs),
                  FileResult::kUnreadable)
            << name;
    }
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(m_jobs.Empty());
}

// A store that refuses one write half-way takes back the deleted assignments and every value
// already written.
TEST_F(ProfileFileTest, ImportThatTheStoreRefusesHalfWayChangesNothing) {
    Customise(1);
    // The trigger aborts the update of report_rate alone; every earlier write of the same import
    // must be undone for AllRows to match.
    ASSERT_EQ(m_side.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN "
                             "NEW.key = 'report_rate' BEGIN SELECT RAISE(ABORT, 'full'); END"),
              kSQLiteOk);
    const std::wstring before = AllRows();
    // Profile 2 still holds defaults, so its file differs from the customised profile 1 and the
    // import has real changes to make.
    ASSERT_EQ(ExportProfileFile(m_database, 2, kMouseWithLights, WideFile("p2.xml")),
              FileResult::kDone);
    EXPECT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p2.xml"), &m_jobs),
              FileResult::kStoreFailed);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(m_jobs.Empty());
}

TEST_F(ProfileFileTest, FilesWrittenByPythonImport) {
    ASSERT_EQ(
        ImportProfileFile(m_database, 1, kMouseWithLights, SampleFile("profile-utf8.xml"), nullptr),
        FileResult::kDone);
    // %d is replaced by hand with the profile number, so one query serves both profiles.
    const std::string mouseKeys =
        "SELECT key, value FROM t_configdata WHERE profile = %d AND key IN "
        "('button_respondtime', 'report_rate', 'sensor_flag', 'liftoff_height', 'scroll_flag', "
        "'highspeed_mode', 'leftbtn_lock', 'dpi_count', 'dpi_index', 'dpi_group2_value') "
        "ORDER BY key";
    auto keysOf = [&](int profile) {
        std::string sql = mouseKeys;
        sql.replace(sql.find("%d"), 2, std::to_string(profile));
        return SideRows(sql);
    };
    EXPECT_EQ(keysOf(1),
              L"button_respondtime|7\ndpi_count|3\ndpi_group2_value|3000\ndpi_index|2\n"
              L"highspeed_mode|1\nleftbtn_lock|0\nliftoff_height|0\nreport_rate|1\n"
              L"scroll_flag|0\nsensor_flag|3\n");
    EXPECT_EQ(SideRows("SELECT key_code, macro_type, macro_value, macro_value2, macro_desc FROM "
                       "t_key_macro_data WHERE profile = 1"),
              L"3|2|4|6|Shift + Alt + A\n");
    EXPECT_EQ(m_database.GetActiveLightMode(1), 2);

    // Reordered: only the child written last in the file (button_respondtime) follows the
    // first one found.
    ASSERT_EQ(ImportProfileFile(m_database, 2, kMouseWithLights,
                                SampleFile("profile-reordered.xml"), nullptr),
              FileResult::kDone);
    // Only button_respondtime (7) and the DPI values arrive from the reordered sample; the other
    // Mouse values keep profile 2's defaults.
    EXPECT_EQ(keysOf(2),
              L"button_respondtime|7\ndpi_count|3\ndpi_group2_value|3000\ndpi_index|2\n"
              L"highspeed_mode|0\nleftbtn_lock|1\nliftoff_height|1\nreport_rate|2\n"
              L"scroll_flag|1\nsensor_flag|53\n");
}

// Our export is well-formed XML to another reader too.
TEST_F(ProfileFileTest, ExportIsReadByXmllint) {
#ifdef _WIN32
    GTEST_SKIP() << "xmllint runs beside the native tests only";
#else
    // std::system returns nonzero when xmllint is missing, so the test is skipped rather than
    // failed where the tool is not installed.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xmllint";
    }
    Customise(1);
    ASSERT_EQ(ExportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml")),
              FileResult::kDone);
    // xmllint --noout parses the file and reports errors without printing it; exit status 0 means
    // it accepted the file.
    const std::string command = "xmllint --noout " + File("p.xml").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
#endif
}

// Hostile input: every file of the XML fuzz corpus and its crash inputs, as a macro file and
// as a profile file, imports nothing wrong and crashes nothing.
TEST_F(ProfileFileTest, FuzzCorpusImportsNothingWrong) {
    std::vector<fs::path> inputs;
    for (const fs::path& folder :
         {fs::path(TAVIK_SOURCE_DIR) / "tests" / "data" / "xml",
          fs::path(TAVIK_SOURCE_DIR) / "tests" / "data" / "xml" / "crashes",
          fs::path(TAVIK_SOURCE_DIR) / "fuzz" / "corpus" / "xml_doc"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    // A nearly empty corpus would let the loop pass without proving anything.
    ASSERT_GT(inputs.size(), 20u);
    const std::wstring before = AllRows();
    for (const fs::path& input : inputs) {
        const std::wstring path = Utf8ToWide(input.u8string());
        // Each input goes through both readers with profile 4 as the target; a stored macro is
        // deleted at once so the final checks see the tables as before.
        const MacroImport macro = ImportMacroFile(m_database, path);
        const FileResult profile =
            ImportProfileFile(m_database, 4, kMouseWithLights, path, nullptr);
        // None of them is one of our files: whatever was stored must be within range.
        if (macro.result == FileResult::kDone) {
            ASSERT_TRUE(m_database.DeleteMacro(macro.macroId)) << input;
        }
        // kStoreFailed is ruled out for every input; done, no content and unreadable are all
        // accepted.
        EXPECT_NE(profile, FileResult::kStoreFailed) << input;
    }
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_macrorecord"), 0);
    // Profile 4 only lost assignments it never had; every other table row is as before.
    EXPECT_EQ(AllRows(), before);
}

// Key items cycle through codes 0 to 299 with a 20-digit value, lights repeat mode 1 with a
// brightness one below the 32-bit minimum, and dpi_count is a signed huge number; none fits, so
// profile 1 must read as before.
TEST_F(ProfileFileTest, TenThousandItemsAndHugeNumbers) {
    std::string file = "<profile><profileinfo><keyitems>";
    for (int item = 0; item < 10000; ++item) {
        file += "<item key_code='" + std::to_string(item % 300) +
                "' macro_type='1' macro_value='99999999999999999999' macro_value2='0' "
                "macro_value3='0' macro_desc='x'/>";
    }
    file += "</keyitems><Lightitems lightmode='1'>";
    for (int item = 0; item < 10000; ++item) {
        file += "<item light_mode='1' brightness='-2147483649'/>";
    }
    file += "</Lightitems><Mouse_DPI dpi_count='+99999999999'/></profileinfo></profile>";
    WriteBytes(File("p.xml"), file);
    const std::wstring before = ProfileRows(1);
    ASSERT_EQ(ImportProfileFile(m_database, 1, kMouseWithLights, WideFile("p.xml"), nullptr),
              FileResult::kDone);
    EXPECT_EQ(ProfileRows(1), before);
}

// The profile dialog's buttons: the file dialogs with their labels, job 5 after an import
// into the current profile, a message for every file that failed and none on success.
TEST_F(ProfileFileTest, ImportCountsWhatItLeftOutAndTheOwnExportLeavesNothingOut) {
    // Our own export imports without any skipped item or dropped macro link.
    ASSERT_EQ(ExportProfileFile(m_database, 1, kMouseWithLights, WideFile("own.xml")),
              FileResult::kDone);
    ImportSummary own;
    ASSERT_EQ(
        ImportProfileFile(m_database, 2, kMouseWithLights, WideFile("own.xml"), nullptr, &own),
        FileResult::kDone);
    EXPECT_EQ(own.skippedItems, 0);
    EXPECT_EQ(own.droppedMacroLinks, 0);

    WriteBytes(
        File("out-of-range.xml"),
        "<profile><profileinfo><Mouse><report_rate value='9'/>"
        "<sensor_flag value='256'/><scroll_flag value='1'/></Mouse></profileinfo></profile>");
    // Rate 9 and sensor 256 are refused while scroll 1 is stored, so two items are counted as
    // skipped.
    ImportSummary outside;
    ASSERT_EQ(ImportProfileFile(m_database, 2, kMouseWithLights, WideFile("out-of-range.xml"),
                                nullptr, &outside),
              FileResult::kDone);
    EXPECT_EQ(outside.skippedItems, 2);
}

// Each result gives at most one message, with the import title, its text id and the values filled
// in; a whole import shows nothing.
TEST(ImportMessageTest, SaysWhatAnImportLeftOutAndNamesAnUnknownEncoding) {
    const struct {
        const char* what;
        FileResult result;
        ImportSummary summary;
        int message;  // 0: nothing to tell
        std::vector<std::wstring> values;
    } cases[] = {
        {"a whole import", FileResult::kDone, {}, 0, {}},
        {"items left out", FileResult::kDone, {2, 1, L""}, kImportSkippedText, {L"2", L"1"}},
        {"an unknown encoding",
         FileResult::kUnknownEncoding,
         {0, 0, L"x-tavik-unknown"},
         kUnknownEncodingText,
         {L"x-tavik-unknown"}},
        {"the store refused it", FileResult::kStoreFailed, {}, kImportNotSavedText, {}},
        {"nothing to import", FileResult::kNoContent, {}, kNoProfileContentText, {}},
        {"not a file of ours", FileResult::kUnreadable, {}, kFileNotImportedText, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        test::ScriptedDialogs dialogs;
        // ShowImportResult turns a result and its summary into the request the scripted dialogs
        // record.
        ShowImportResult(dialogs, test.result, test.summary);
        if (test.message == 0) {
            EXPECT_TRUE(dialogs.requests.empty());
            continue;
        }
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].titleText, kFileImportTitleText);
        EXPECT_EQ(dialogs.requests[0].messageText, test.message);
        EXPECT_EQ(dialogs.messageValues[0], test.values);
    }
}

// Each queued file answers the next file dialog; with none queued the dialog acts as cancelled.
TEST_F(ProfileFileTest, TransferThroughTheDialogs) {
    test::ScriptedDialogs dialogs;
    bool lighting = true;
    // The lambda reads lighting by reference, so setting it later changes what the next export
    // writes.
    ProfileTransfer transfer(m_context, dialogs, [&] { return lighting; });
    Customise(3);
    // Colours 7 and 8 are not in the file: give them the values profile 2 keeps.
    LightRecord light;
    ASSERT_TRUE(m_database.GetLight(3, 2, light));
    light.colorValues[6] = 16711680;
    light.colorValues[7] = 16711935;
    ASSERT_TRUE(m_database.UpdateLight(2, light));
    dialogs.files.push_back(WideFile("p3.xml"));
    transfer.ExportProfile(3);
    dialogs.files.push_back(WideFile("p3.xml"));
    // Profile 2 becomes current so the import lands there and queues the send job.
    m_context.SetCurrentProfile(2);
    transfer.ImportProfile();
    EXPECT_EQ(ProfileRows(2), ProfileRows(3));
    EXPECT_EQ(m_jobs.Snapshot(), std::vector<int>{job::kSendAllSettings});
    ASSERT_EQ(dialogs.requests.size(), 2u);
    // The export's file filter is labelled Macro, the import's MouseKey.
    EXPECT_EQ(dialogs.requests[0].filter.label, L"Macro (*.xml)");
    EXPECT_EQ(dialogs.requests[1].filter.label, L"MouseKey (*.xml)");

    // Cancelled: nothing at all. Failed: told, and nothing changed or sent.
    dialogs.requests.clear();
    m_jobs.Clear();
    // No files queued: both dialogs are cancelled and only the two file requests are recorded.
    transfer.ImportProfile();
    transfer.ExportProfile(1);
    EXPECT_EQ(dialogs.requests.size(), 2u);
    const std::wstring before = AllRows();
    // A truncated file fails the import and a missing folder fails the export; each gives one
    // message, in that order.
    WriteBytes(File("bad.xml"), "<profile><profileinfo>");
    dialogs.files.push_back(WideFile("bad.xml"));
    transfer.ImportProfile();
    dialogs.files.push_back(WideFile("no-folder/p.xml"));
    transfer.ExportProfile(1);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(m_jobs.Empty());
    std::vector<int> messages;
    for (const auto& request : dialogs.requests) {
        if (request.kind == test::ScriptedDialogs::Kind::kMessage) {
            messages.push_back(request.messageText);
        }
    }
    EXPECT_EQ(messages, (std::vector<int>{kFileNotImportedText, kFileNotSavedText}));

    // Without lighting the export leaves the lights out.
    lighting = false;
    dialogs.files.push_back(WideFile("dark.xml"));
    transfer.ExportProfile(1);
    // With lighting switched off the same transfer leaves Lightitems out of the file.
    EXPECT_EQ(ReadBytes(File("dark.xml")).find("Lightitems"), std::string::npos);
}

}  // namespace
}  // namespace tavik
