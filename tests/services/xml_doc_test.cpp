/*
 * Tests CXmlDoc in three ways: it writes documents through AddElement, EnterElement, SetAttribute
 * and LeaveElement; it edits parsed text in place; and it reads documents back with FindElement,
 * EnterElement and LeaveElement. One cursor is shared by reading and writing: the current element
 * at the current level. Edits must leave the index matching a fresh parse of the new text, and
 * parse problems are written to a log that GetResult returns. File tests run in per-test scratch
 * folders. Where python3 and xmllint are installed, they check each saved file a second time. Fuzz
 * crash inputs and seeds are replayed at the end.
 */
#include "app/services/xml_doc.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/services/xml_doc_encoding.h"
#include "fuzz/xml_doc_exercise.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// ctest runs every case as its own process, several at once and from several build trees:
// each process gets scratch folders of its own.
const std::string& ProcessSuffix() {
    // Computed once per process and shared by every test in it, so one process's folders all carry
    // the same suffix.
    static const std::string suffix = std::to_string(std::random_device{}());
    return suffix;
}

// Test strings are UTF-8 literals with non-ASCII characters; CXmlDoc works on wide strings, so
// every expectation passes through here.
std::wstring W(const char* utf8) {
    return Utf8ToWide(utf8);
}

fs::path DataDir() {
    return fs::path(TAVIK_SOURCE_DIR) / "tests" / "data" / "xml";
}

// Binary mode keeps CR LF pairs and encoding bytes exactly as stored, which the byte-for-byte save
// checks rely on.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation makes a reused name such as bad.xml hold only the new bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder per test, removed afterwards.
class XmlDocFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised names hold '/', which would make parents shared by parallel tests.
        std::string leaf = std::string("tavik_xml_") + info->test_suite_name() + "_" +
                           info->name() + "_" + ProcessSuffix();
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        m_folder = fs::temp_directory_path() / leaf;
        // Clears anything left under the same name before the folder is created anew.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_folder, ignored);
    }
    fs::path Path(const char* name) const { return m_folder / name; }

    fs::path m_folder;
};

// The real peers (python3 with xml.etree, xmllint) exist on the Linux build machine, not
// under Wine; tests that need them skip there.
#ifdef _WIN32
std::string Python() {
    return "python3";
}
bool HavePeers() {
    // With no peers, every caller that checks HavePeers skips, so RunPeer below is never reached
    // on this platform.
    return false;
}
int RunPeer(const std::string&, std::string*) {
    return -1;
}
#else
// Debian's interpreter when there is one: version-manager shims in front of "python3" cost
// half a second per start.
std::string Python() {
    static const std::string command =
        fs::exists("/usr/bin/python3") ? std::string("/usr/bin/python3") : std::string("python3");
    return command;
}

bool HavePeers() {
    // Runs the shell once per process, and only succeeds if both tools are on the path; the result
    // is cached in a static.
    static const bool available =
        std::system(
            ("command -v " + Python() + " >/dev/null 2>&1 && command -v xmllint >/dev/null 2>&1")
                .c_str()) == 0;
    return available;
}

int RunPeer(const std::string& command, std::string* output) {
    // Stderr is merged into the pipe so a failing tool's message lands in the output that
    // assertions print.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[4096];
    size_t count = 0;
    // Reads in chunks until fread returns zero, so output of any length is collected whole.
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output->append(buffer, count);
    }
    // pclose gives the command's wait status, which is zero only for a normal exit with status
    // zero.
    return pclose(pipe);
}
#endif

std::string Quote(const fs::path& path) {
    // Single quotes make the shell treat a path with spaces as one argument.
    return "'" + path.string() + "'";
}

// ---------------------------------------------------------------------------------------
// Expected documents, walked through the reader's own calling order.

struct ExpectedAttribute {
    const char* name;
    const char* value;
};

struct ExpectedElement {
    // Zero for the root, one for its children, and so on; ExpectDocument and BuildDocument compare
    // against this.
    int depth;
    const char* tag;
    std::vector<ExpectedAttribute> attributes;
};

// What tests/data/xml/make_fixtures.py writes in every encoding.
const std::vector<ExpectedElement> kCatalogue = {
    {0, "catalogue", {{"version", "1.0.5"}}},
    {1,
     "device",
     {{"name", "Tavik Ω"},
      {"vid", "7768"},
      {"pid", "4660"},
      {"note", "a < b & \"c\" > d"},
      {"apos", "it's"},
      {"price", "5 €"}}},
    {1, "device", {{"name", "Zöë 鼠标 🐭"}, {"vid", "7768"}, {"pid", "4661"}, {"empty", ""}}},
    {1, "empty", {}},
};

// Walks the whole document depth-first in document order and matches each element, by position,
// against the flat expected list.
void ExpectDocument(CXmlDoc& doc, const std::vector<ExpectedElement>& expected) {
    size_t index = 0;
    // A lambda cannot name itself, so the recursion goes through std::function; FindElement(L"")
    // steps to the next sibling whatever its name.
    std::function<void(int)> walk = [&](int depth) {
        while (doc.FindElement(L"")) {
            const std::wstring tag = doc.GetTagName();
            // Elements past the end of the list are counted but not compared, so the final count
            // check catches both extra and missing elements.
            if (index < expected.size()) {
                const ExpectedElement& element = expected[index];
                EXPECT_EQ(element.depth, depth) << "element " << index;
                EXPECT_EQ(W(element.tag), tag) << "element " << index;
                for (const auto& attribute : element.attributes) {
                    EXPECT_EQ(W(attribute.value), doc.GetAttribute(W(attribute.name)))
                        << element.tag << " @" << attribute.name;
                }
                // Each element must also read an attribute it lacks as an empty string.
                EXPECT_EQ(L"", doc.GetAttribute(L"missing"));
            }
            ++index;
            // Entering a childless element still succeeds; the nested FindElement then fails at
            // once and the recursion ends.
            ASSERT_TRUE(doc.EnterElement());
            walk(depth + 1);
            ASSERT_TRUE(doc.LeaveElement());
        }
    };
    // Moves the cursor back to the top, so the walk does not depend on where an earlier caller
    // left it.
    doc.ResetPosition();
    walk(0);
    EXPECT_EQ(expected.size(), index);
}

// Builds the document with the writer's calling order: AddElement, EnterElement for
// children, SetAttribute, LeaveElement.
void BuildDocument(CXmlDoc& doc, const wchar_t* declaration,
                   const std::vector<ExpectedElement>& elements) {
    // The return value is ignored because a declaration alone has no root and is not well formed.
    doc.SetDocText(declaration);
    int depth = 0;
    for (const auto& element : elements) {
        // Leaves as many levels as needed to come back to the element's depth.
        while (depth > element.depth) {
            ASSERT_TRUE(doc.LeaveElement());
            --depth;
        }
        // Goes down at most one level per element, so a list may deepen by one step at a time. For
        // example, in kCatalogue the first device enters catalogue and adds a child, and each
        // later depth-1 element is added as a sibling after it.
        if (element.depth > depth) {
            ASSERT_TRUE(doc.EnterElement());
            ++depth;
        }
        ASSERT_TRUE(doc.AddElement(W(element.tag)));
        for (const auto& attribute : element.attributes) {
            ASSERT_TRUE(doc.SetAttribute(W(attribute.name), W(attribute.value)));
        }
    }
}

// What dump_xml.py prints for the expected elements.
std::string PythonDump(const std::vector<ExpectedElement>& elements) {
    std::string out;
    for (const auto& element : elements) {
        out += element.tag;
        for (const auto& attribute : element.attributes) {
            out += "\x1f";
            out += attribute.name;
            out += "=";
            out += attribute.value;
        }
        out += "\x1e";
    }
    return out;
}

void ExpectPeersRead(const fs::path& file, const std::vector<ExpectedElement>& expected) {
    std::string lint;
    // EXPECT rather than ASSERT, so the Python dump still runs and reports its own view when
    // xmllint fails.
    EXPECT_EQ(0, RunPeer("xmllint --noout " + Quote(file), &lint)) << lint;
    std::string dump;
    // The dump is only compared if the script exited cleanly.
    ASSERT_EQ(0,
              RunPeer(Python() + " " + Quote(DataDir() / "dump_xml.py") + " " + Quote(file), &dump))
        << dump;
    EXPECT_EQ(PythonDump(expected), dump);
}

// ---------------------------------------------------------------------------------------
// Writing

struct MacroCase {
    const char* label;
    // The number of item elements written under macroitems.
    int steps;
    const char* expected;
};

class MacroExportTest : public XmlDocFileTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(MacroExportTest, WritesOneUnindentedLinePerElement) {
    const MacroCase& param = GetParam();
    CXmlDoc doc;
    // False because the text has no root yet; the writer still accepts elements after it.
    EXPECT_FALSE(doc.SetDocText(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    ASSERT_TRUE(doc.AddElement(L"macro"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement(L"macroinfo"));
    ASSERT_TRUE(doc.SetAttribute(L"name", L"Combo \"A\" & B"));
    ASSERT_TRUE(doc.SetAttribute(L"count", std::to_wstring(param.steps)));
    ASSERT_TRUE(doc.AddElement(L"macroitems"));
    ASSERT_TRUE(doc.EnterElement());
    for (int step = 0; step < param.steps; ++step) {
        ASSERT_TRUE(doc.AddElement(L"item"));
        ASSERT_TRUE(doc.SetAttribute(L"key", std::to_wstring(65 + step)));
        ASSERT_TRUE(doc.SetAttribute(L"down", L"1"));
        ASSERT_TRUE(doc.SetAttribute(L"delay", L"20"));
    }
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.LeaveElement());
    // Every element sits on its own line ending in CR LF with no indentation, and a childless
    // macroitems is written as a self-closing tag.
    EXPECT_EQ(W(param.expected), doc.GetDocText());

    const fs::path file = Path("macro.xml");
    // With a UTF-8 declaration the file holds the same bytes as the expected text, with no
    // byte-order mark.
    ASSERT_TRUE(doc.SaveFile(file.wstring())) << WideToUtf8(doc.GetResult());
    EXPECT_EQ(param.expected, ReadBytes(file));

    CXmlDoc reader;
    ASSERT_TRUE(reader.LoadFile(file.wstring())) << WideToUtf8(reader.GetResult());
    // Zero flags confirm the reader found no byte-order mark.
    EXPECT_EQ(0u, reader.GetDocFlags());
    ASSERT_TRUE(reader.FindElement(L"macro"));
    ASSERT_TRUE(reader.EnterElement());
    ASSERT_TRUE(reader.FindElement(L"macroinfo"));
    EXPECT_EQ(L"Combo \"A\" & B", reader.GetAttribute(L"name"));

    if (HavePeers()) {
        std::vector<ExpectedElement> expected = {
            {0, "macro", {}},
            {1, "macroinfo", {{"name", "Combo \"A\" & B"}, {"count", param.steps ? "2" : "0"}}},
            {1, "macroitems", {}},
        };
        for (int step = 0; step < param.steps; ++step) {
            expected.push_back(
                {2, "item", {{"key", step ? "66" : "65"}, {"down", "1"}, {"delay", "20"}}});
        }
        ExpectPeersRead(file, expected);
    }
}

// Each instance is named after its label.
INSTANTIATE_TEST_SUITE_P(
    Steps, MacroExportTest,
    ::testing::Values(MacroCase{"two_steps", 2,
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<macro>\r\n"
                                "<macroinfo name=\"Combo &quot;A&quot; &amp; B\" count=\"2\"/>\r\n"
                                "<macroitems>\r\n"
                                "<item key=\"65\" down=\"1\" delay=\"20\"/>\r\n"
                                "<item key=\"66\" down=\"1\" delay=\"20\"/>\r\n"
                                "</macroitems>\r\n"
                                "</macro>\r\n"},
                      MacroCase{"no_steps", 0,
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<macro>\r\n"
                                "<macroinfo name=\"Combo &quot;A&quot; &amp; B\" count=\"0\"/>\r\n"
                                "<macroitems/>\r\n"
                                "</macro>\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

struct EditCase {
    const char* label;
    const char* text;
    // Returns false when a step fails, which fails the case before the text is compared.
    std::function<bool(CXmlDoc&)> edit;
    const char* expected;
};

class EditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTest, SplicesTextAndKeepsIndexInStep) {
    const EditCase& param = GetParam();
    CXmlDoc doc;
    // The return value is ignored because some inputs, such as unquoted values, are accepted with
    // a log entry but are not well formed.
    doc.SetDocText(W(param.text));
    ASSERT_TRUE(param.edit(doc));
    EXPECT_EQ(W(param.expected), doc.GetDocText());
    // The edited index must describe the new text exactly as a fresh parse does.
    CXmlDoc reparsed;
    reparsed.SetDocText(doc.GetDocText());
    // WalkAll turns the whole index into one string, so any offset left stale by the edit shows up
    // as a difference.
    EXPECT_EQ(fuzz::WalkAll(reparsed), fuzz::WalkAll(doc));
}

bool Enter(CXmlDoc& doc, const wchar_t* name) {
    // Short-circuits, so EnterElement runs only when the element was found.
    return doc.FindElement(name) && doc.EnterElement();
}

// Rewritten values always use double quotes; a bare attribute gains a value; a dangling equals
// sign is given an empty quoted value before the new attribute; and when a parent is empty or
// self-closing it is opened with CR LF around its new child.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTest,
    ::testing::Values(
        EditCase{"replace_single_quoted", "<a b='x'/>",
                 [](CXmlDoc& d) { return d.FindElement(L"a") && d.SetAttribute(L"b", L"1"); },
                 "<a b=\"1\"/>"},
        EditCase{"replace_unquoted_before_empty_end", "<a b=x/>",
                 [](CXmlDoc& d) { return d.FindElement(L"a") && d.SetAttribute(L"b", L"1"); },
                 "<a b=\"1\"/>"},
        EditCase{"new_attribute_after_dangling_equals", "<a b=\r\n/>",
                 [](CXmlDoc& d) { return d.FindElement(L"a") && d.SetAttribute(L"c", L"1"); },
                 "<a b=\r\n\"\" c=\"1\"/>"},
        EditCase{"value_for_bare_attribute", "<a b></a>",
                 [](CXmlDoc& d) { return d.FindElement(L"a") && d.SetAttribute(L"b", L"1"); },
                 "<a b=\"1\"></a>"},
        EditCase{"new_attributes_in_order_of_first_set", "<a>t</a>",
                 [](CXmlDoc& d) {
                     // x and y are appended in that order, then x is replaced where it stands,
                     // with its apostrophes escaped, so the order stays x, y.
                     return d.FindElement(L"a") && d.SetAttribute(L"x", L"1") &&
                            d.SetAttribute(L"y", L"2") && d.SetAttribute(L"x", L"'3'");
                 },
                 "<a x=\"&apos;3&apos;\" y=\"2\">t</a>"},
        EditCase{"attribute_shifts_following_elements", "<r><a/><b c=\"1\"/></r>",
                 [](CXmlDoc& d) {
                     // Finding b and editing its value only works if the records after a were
                     // shifted by the length inserted into a.
                     return Enter(d, L"r") && d.FindElement(L"a") &&
                            d.SetAttribute(L"long", L"value") && d.FindElement(L"b") &&
                            d.SetAttribute(L"c", L"22");
                 },
                 "<r><a long=\"value\"/><b c=\"22\"/></r>"},
        EditCase{"last_child_of_parent_with_children", "<r>\r\n<a/>\r\n</r>",
                 [](CXmlDoc& d) { return Enter(d, L"r") && d.AddElement(L"b"); },
                 "<r>\r\n<a/>\r\n<b/>\r\n</r>"},
        EditCase{
            "after_current_past_white_space", "<r><a/>  <c/></r>",
            [](CXmlDoc& d) { return Enter(d, L"r") && d.FindElement(L"a") && d.AddElement(L"b"); },
            "<r><a/>  <b/>\r\n<c/></r>"},
        EditCase{"into_empty_parent_with_attributes", "<r a=\"1\"/>",
                 [](CXmlDoc& d) {
                     // The self-closing parent is split into a start and end tag, and its
                     // attribute is kept.
                     return Enter(d, L"r") && d.AddElement(L"c") && d.SetAttribute(L"k", L"v");
                 },
                 "<r a=\"1\">\r\n<c k=\"v\"/>\r\n</r>"},
        EditCase{"empty_parent_with_stray_slash", "<r x=y//>",
                 [](CXmlDoc& d) { return Enter(d, L"r") && d.AddElement(L"c"); },
                 "<r x=y/ >\r\n<c/>\r\n</r>"},
        EditCase{"text_value_escapes_three", "<r></r>",
                 [](CXmlDoc& d) { return Enter(d, L"r") && d.AddElement(L"t", L"1<2 & \"q\">"); },
                 "<r><t>1&lt;2 &amp; \"q\"&gt;</t>\r\n</r>"},
        EditCase{"grandchild_lengthens_every_ancestor", "<r><a/></r><!--x-->",
                 [](CXmlDoc& d) {
                     // Adding b expands a and lengthens both a and r. After LeaveElement, a is
                     // current again, so z goes right after a, and the comment after the root
                     // stays as it was.
                     return Enter(d, L"r") && Enter(d, L"a") && d.AddElement(L"b") &&
                            d.LeaveElement() && d.AddElement(L"z");
                 },
                 "<r><a>\r\n<b/>\r\n</a><z/>\r\n</r><!--x-->"}),
    [](const auto& info) { return std::string(info.param.label); });

// SetDocText leaves no current element, so the first SetAttribute has nothing to act on.
TEST(XmlDocWrite, RefusesWhatWouldNotReadBack) {
    CXmlDoc doc;
    doc.SetDocText(L"<r><a/></r>");
    EXPECT_FALSE(doc.SetAttribute(L"x", L"1")) << "no current element";
    ASSERT_TRUE(doc.FindElement(L"r"));
    // Covers an empty name, a space, markup characters, a leading digit, a leading hyphen, a slash
    // and an equals sign; none of them may change the text.
    for (const wchar_t* name : {L"", L"two words", L"a>b", L"q\"", L"1st", L"-x", L"a/b", L"a=b"}) {
        EXPECT_FALSE(doc.AddElement(name)) << WideToUtf8(name);
        EXPECT_FALSE(doc.SetAttribute(name, L"v")) << WideToUtf8(name);
    }
    EXPECT_EQ(L"<r><a/></r>", doc.GetDocText());
    // Colons, hyphens, dots, underscores and digits are accepted after the first character.
    EXPECT_TRUE(doc.SetAttribute(L"ns:x-y.z_1", L"ok"));
}

TEST(XmlDocWrite, AnUnendedParentTakesNoChildren) {
    CXmlDoc doc;
    // The parse fails because open has no end tag.
    EXPECT_FALSE(doc.SetDocText(L"<r><open></r>"));
    ASSERT_TRUE(Enter(doc, L"r"));
    ASSERT_TRUE(Enter(doc, L"open"));
    // The element can be entered, but nothing can be added inside it, and the text is left as it
    // was.
    EXPECT_FALSE(doc.AddElement(L"child"));
    EXPECT_EQ(L"<r><open></r>", doc.GetDocText());
}

TEST(XmlDocWrite, NestingStopsAtTheLimit) {
    CXmlDoc doc;
    doc.SetDocText(L"");
    int depth = 0;
    // Ends at the first failed add or enter; the short-circuit skips EnterElement when AddElement
    // fails, so depth counts only completed levels.
    while (doc.AddElement(L"n") && doc.EnterElement()) {
        ++depth;
    }
    EXPECT_EQ(CXmlDoc::kMaxNestingLevel, depth);
    // The deepest document the writer allows still parses as well formed, so the two limits agree.
    EXPECT_TRUE(CXmlDoc().SetDocText(doc.GetDocText()));
}

// ---------------------------------------------------------------------------------------
// Navigation

TEST(XmlDocNavigation, FindMatchesWholeNamesAndSteps) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(
        L"<macro><macroinfo n=\"i\"/><item n=\"1\"/><other/><item n=\"2\"/></macro>"));
    // FindElement searches only the current level, which here is the top level.
    EXPECT_FALSE(doc.FindElement(L"macroinfo")) << "not at the top level";
    EXPECT_FALSE(doc.FindElement(L"mac"));
    ASSERT_TRUE(doc.FindElement(L"macro"));
    EXPECT_EQ(L"macro", doc.GetTagName());
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_FALSE(doc.FindElement(L"macro")) << "does not match macroinfo";
    ASSERT_TRUE(doc.FindElement(L"macroinfo"));
    EXPECT_EQ(L"i", doc.GetAttribute(L"n"));
    ASSERT_TRUE(doc.FindElement(L"item"));
    EXPECT_EQ(L"1", doc.GetAttribute(L"n"));
    ASSERT_TRUE(doc.FindElement(L"item"));
    EXPECT_EQ(L"2", doc.GetAttribute(L"n"));
    // The search goes forward from the current sibling, so a third item is not found.
    EXPECT_FALSE(doc.FindElement(L"item"));
    EXPECT_EQ(L"2", doc.GetAttribute(L"n")) << "a failed find leaves the cursor";
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(L"macro", doc.GetTagName());
    // LeaveElement fails at the top level, and macro stays current.
    EXPECT_FALSE(doc.LeaveElement()) << "already at the top level";
    // Entering again goes back to where the walk left the children.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(L"2", doc.GetAttribute(L"n"));
}

// Inside a childless element there is no current element, so tag and attribute reads are empty and
// EnterElement fails until LeaveElement returns to leaf.
TEST(XmlDocNavigation, EnteringAChildlessElement) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(L"<r><leaf a=\"1\"/></r>"));
    ASSERT_TRUE(Enter(doc, L"r"));
    ASSERT_TRUE(Enter(doc, L"leaf"));
    EXPECT_FALSE(doc.FindElement(L""));
    EXPECT_FALSE(doc.FindElement(L"leaf"));
    EXPECT_EQ(L"", doc.GetTagName());
    EXPECT_EQ(L"", doc.GetAttribute(L"a"));
    EXPECT_FALSE(doc.EnterElement());
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(L"leaf", doc.GetTagName());
    EXPECT_EQ(L"1", doc.GetAttribute(L"a"));
}

// ---------------------------------------------------------------------------------------
// Attribute values

struct DecodeCase {
    const char* written;  // between double quotes in a start tag
    const char* expected;
};

class AttributeDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AttributeDecodeTest, DecodesReferences) {
    CXmlDoc doc;
    // The written text is placed inside double quotes, so the case strings hold no unescaped
    // double quote.
    ASSERT_TRUE(doc.SetDocText(L"<a v=\"" + W(GetParam().written) + L"\"/>"));
    ASSERT_TRUE(doc.FindElement(L"a"));
    EXPECT_EQ(W(GetParam().expected), doc.GetAttribute(L"v"));
}

// The five predefined names are matched without regard to case. Known HTML names and valid numeric
// references decode; anything malformed, out of range, overlong or unknown stays as literal text.
// Decoding happens in one pass, so the & produced by &#38; does not combine with the #65; after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeDecodeTest,
    ::testing::Values(
        DecodeCase{"&#x41;&#65;", "AA"}, DecodeCase{"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        DecodeCase{"&AMP;&Lt;", "&<"}, DecodeCase{"&eacute;&copy;&nbsp;&thetasym;", "é©\u00a0ϑ"},
        DecodeCase{"&Alpha;&alpha;&ALPHA;", "Αα\u03b1"}, DecodeCase{"&#x1F42D;&#128045;", "🐭🐭"},
        DecodeCase{"&foo; &amp", "&foo; &amp"},
        DecodeCase{"&#0;&#x;&#;&#x110000;&#xD800;&#65", "&#0;&#x;&#;&#x110000;&#xD800;&#65"},
        DecodeCase{"&#99999999999999999999;", "&#99999999999999999999;"},
        DecodeCase{"&averylongname;&eacuté;&;", "&averylongname;&eacuté;&;"},
        DecodeCase{"&&amp;&#38;#65;", "&&&#65;"}, DecodeCase{"a>b 'c'", "a>b 'c'"}));

TEST(XmlDocAttributes, QuotingAndScanning) {
    CXmlDoc doc;
    ASSERT_TRUE(
        doc.SetDocText(L"<a one='1' two = \"2\" three=3 bare four='x\"y' five=\"a>b\" six=v/>"));
    ASSERT_TRUE(doc.FindElement(L"a"));
    EXPECT_EQ(L"1", doc.GetAttribute(L"one"));
    EXPECT_EQ(L"2", doc.GetAttribute(L"two"));
    EXPECT_EQ(L"3", doc.GetAttribute(L"three"));
    // A bare attribute reads as empty, just like a missing one; only HasAttribute tells the two
    // apart.
    EXPECT_EQ(L"", doc.GetAttribute(L"bare"));
    EXPECT_EQ(L"x\"y", doc.GetAttribute(L"four"));
    EXPECT_EQ(L"a>b", doc.GetAttribute(L"five"));
    EXPECT_EQ(L"v", doc.GetAttribute(L"six"));
    // Names are compared with case.
    EXPECT_EQ(L"", doc.GetAttribute(L"On"));
    // An empty value is there; a name that differs in case, or is only a prefix, is not.
    EXPECT_TRUE(doc.HasAttribute(L"bare"));
    EXPECT_TRUE(doc.HasAttribute(L"six"));
    EXPECT_FALSE(doc.HasAttribute(L"On"));
    EXPECT_FALSE(doc.HasAttribute(L"fiv"));
}

TEST(XmlDocAttributes, SetValuesReadBackUnchanged) {
    const std::wstring values[] = {L"a \"quoted\" & 'apostrophe'", L"<tag>", L"&amp; stays text",
                                   W("鼠标 🐭"), L""};
    CXmlDoc doc;
    doc.SetDocText(L"<r/>");
    ASSERT_TRUE(doc.FindElement(L"r"));
    // Each value is checked twice: straight after the set, and again after reparsing the text, so
    // the escaping must survive a round trip.
    for (const auto& value : values) {
        ASSERT_TRUE(doc.SetAttribute(L"v", value));
        EXPECT_EQ(value, doc.GetAttribute(L"v"));
        CXmlDoc reparsed;
        ASSERT_TRUE(reparsed.SetDocText(doc.GetDocText()));
        ASSERT_TRUE(reparsed.FindElement(L"r"));
        EXPECT_EQ(value, reparsed.GetAttribute(L"v"));
    }
    // Each set replaced v in place, so the text holds a single v holding the last, empty value.
    EXPECT_EQ(L"<r v=\"\"/>", doc.GetDocText());
}

// ---------------------------------------------------------------------------------------
// Parsing

struct ParseCase {
    const char* label;
    const char* text;
    bool wellFormed;
    // Each log entry is a tag whose offsets count characters from the start of the text.
    const char* logged;  // a piece of the result log, "" for an empty log
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, JudgesAndLogs) {
    const ParseCase& param = GetParam();
    CXmlDoc doc;
    EXPECT_EQ(param.wellFormed, doc.SetDocText(W(param.text)));
    // The same verdict must come from both the return value and the stored state.
    EXPECT_EQ(param.wellFormed, doc.IsWellFormed());
    const std::string log = WideToUtf8(doc.GetResult());
    if (*param.logged == '\0') {
        EXPECT_EQ("", log);
    } else {
        EXPECT_NE(std::string::npos, log.find(param.logged)) << log;
    }
}

// Offsets point at the '<' of the faulty markup. In the DOCTYPE case the thirteen characters
// before it put the bad declaration at 13; in the unclosed case a starts at 3 and is found unended
// at the </r> at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{"declaration_comment_cdata",
                  "<?xml version=\"1.0\"?><!-- <x> --><r><![CDATA[<y>]]></r>", true, ""},
        ParseCase{"doctype_subset",
                  "<!DOCTYPE r [<!ENTITY e \"a>b\"><!-- > --><!ATTLIST r a CDATA #IMPLIED>]><r/>",
                  true, ""},
        ParseCase{"doctype_bad_declaration", "<!DOCTYPE r [<!BAD>]><r/>", false,
                  "<doctype_tag_syntax offset=\"13\"/>"},
        ParseCase{"two_roots", "<a/><b/>", false, "<root_has_sibling/>"},
        ParseCase{"empty", "", false, "<no_root_element/>"},
        ParseCase{"only_text", "hello", false, "<no_root_element/>"},
        ParseCase{"unclosed", "<r><a></r>", false,
                  "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"6\"/>"},
        ParseCase{"unclosed_root", "<r>", false, "<unended_start_tag tagname=\"r\""},
        ParseCase{"lone_end", "<r></x></r>", false, "<lone_end_tag tagname=\"x\" offset=\"3\"/>"},
        ParseCase{"first_tag", "<r>< r</r>", false, "<first_tag_syntax offset=\"3\"/>"},
        ParseCase{"exclamation", "<r><!x></r>", false, "<exclamation_tag_syntax offset=\"3\"/>"},
        ParseCase{"comment_syntax", "<r><!-x></r>", false, "<comment_tag_syntax offset=\"3\"/>"},
        ParseCase{"cdata_syntax", "<r><![x]></r>", false, "<cdata_section_syntax offset=\"3\"/>"},
        ParseCase{"unterminated_start", "<r><a b=\"1></r>", false,
                  "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/>"},
        ParseCase{"unterminated_end", "<r></r", false, "type=\"end_tag\""},
        ParseCase{"unterminated_comment", "<r/><!-- x", false, "type=\"comment\""},
        ParseCase{"unterminated_cdata", "<r><![CDATA[x", false, "type=\"cdata_section\""},
        ParseCase{"unterminated_pi", "<r/><?pi", false, "type=\"processing_instruction\""},
        ParseCase{"unterminated_doctype", "<!DOCTYPE r [", false, "type=\"document_type\""},
        ParseCase{"unterminated_tag", "<r/><", false, "type=\"tag\""},
        ParseCase{"quoted_gt_in_tag", "<r a=\"x>y\" b='>'></r>", true, ""},
        ParseCase{"wide_names", "<设备 名=\"x\"><{odd}/></设备>", true, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Recovery attaches b and c to r, so the walk shows a with no children and b and c after it.
TEST(XmlDocParse, UnendedElementsHandTheirChildrenToTheirParent) {
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(L"<r><a><b/><c></c></r>"));
    // a is unended at </r>: b and c become its following siblings.
    EXPECT_EQ(L"<r|||||<a|||||><b|||||><c|||||>>", fuzz::WalkAll(doc));
}

TEST(XmlDocParse, IndexSpansSeveralBlocks) {
    // Records live in blocks of 65,536; a handle's high bits pick the block.
    constexpr int kElements = 70000;
    std::wstring text = L"<r>";
    for (int index = 0; index < kElements; ++index) {
        text += L"<e n=\"" + std::to_wstring(index) + L"\"/>";
    }
    text += L"</r>";
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDocText(text));
    ASSERT_TRUE(Enter(doc, L"r"));
    int count = 0;
    // When the search fails the cursor stays on the last e, so the next AddElement appends after
    // it.
    while (doc.FindElement(L"e")) {
        ASSERT_EQ(std::to_wstring(count), doc.GetAttribute(L"n"));
        ++count;
    }
    EXPECT_EQ(kElements, count);
    ASSERT_TRUE(doc.AddElement(L"last"));
    ASSERT_TRUE(doc.SetAttribute(L"n", L"end"));
    ASSERT_TRUE(doc.LeaveElement());
    // Re-entering r goes back to the child that was last current, which is the added last element.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(L"end", doc.GetAttribute(L"n"));
    EXPECT_TRUE(CXmlDoc().SetDocText(doc.GetDocText()));
}

// 300 levels exceed the limit here; WalkAll then checks that a partly built index can still be
// walked.
TEST(XmlDocParse, RunawayNestingIsNotWellFormed) {
    std::wstring text;
    for (int level = 0; level < 300; ++level) {
        text += L"<n>";
    }
    for (int level = 0; level < 300; ++level) {
        text += L"</n>";
    }
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(text));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"<nesting_too_deep"));
    fuzz::WalkAll(doc);

    std::wstring deepest;
    // Exactly kMaxNestingLevel levels are still accepted.
    for (int level = 0; level < CXmlDoc::kMaxNestingLevel; ++level) {
        deepest += L"<n>";
    }
    for (int level = 0; level < CXmlDoc::kMaxNestingLevel; ++level) {
        deepest += L"</n>";
    }
    EXPECT_TRUE(doc.SetDocText(deepest)) << WideToUtf8(doc.GetResult());
}

TEST(XmlDocParse, TagsTooLongForTheIndexAreNotWellFormed) {
    // 1100 characters is too long for a tag name.
    const std::wstring longName(1100, L'n');
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(L"<" + longName + L"></" + longName + L">"));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"<tag_too_long"));

    // A value of 1 << 22, or 4,194,304, characters makes the tag too long even though the name is
    // short.
    const std::wstring longAttribute = L"<r a=\"" + std::wstring(size_t{1} << 22, L'v') + L"\"/>";
    EXPECT_FALSE(doc.SetDocText(longAttribute));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"<tag_too_long"));

    ASSERT_TRUE(doc.SetDocText(L"<r/>"));
    ASSERT_TRUE(doc.FindElement(L"r"));
    // The writer refuses the same length and leaves the text unchanged.
    EXPECT_FALSE(doc.SetAttribute(L"a", std::wstring(size_t{1} << 22, L'v')));
    EXPECT_EQ(L"<r/>", doc.GetDocText());
}

TEST(XmlDocParse, ResultLogStopsGrowingPastItsLimit) {
    std::wstring text = L"<r>";
    // Each <!x> logs a syntax entry, so 500 of them would far exceed the cap.
    for (int index = 0; index < 500; ++index) {
        text += L"<!x>";
    }
    text += L"</r>";
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(text));
    // The log stops at about 1000 characters; the upper bound allows for the entry that crosses
    // the cap.
    EXPECT_GT(doc.GetResult().size(), 999u);
    EXPECT_LT(doc.GetResult().size(), 1100u);
}

// ---------------------------------------------------------------------------------------
// Files and encodings

struct FixtureCase {
    const char* file;
    // The byte-order-mark flag LoadFile should report; zero means no mark.
    uint32_t flags;
};

class PythonFixtureTest : public XmlDocFileTest, public ::testing::WithParamInterface<FixtureCase> {
protected:
    // The fixtures as Python writes them today, made once for all cases.
    static void SetUpTestSuite() {
        // Set even without peers, so TearDownTestSuite always has a path to remove.
        s_generated = fs::temp_directory_path() / ("tavik_xml_python_fixtures_" + ProcessSuffix());
        if (!HavePeers()) {
            return;
        }
        fs::remove_all(s_generated);
        s_generatorOutput.clear();
        // Runs once for all cases; each case reads its file from s_generated and fails with the
        // generator's output if the status is not zero.
        s_generatorStatus = RunPeer(
            Python() + " " + Quote(DataDir() / "make_fixtures.py") + " " + Quote(s_generated),
            &s_generatorOutput);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(s_generated, ignored);
    }

    static fs::path s_generated;
    static int s_generatorStatus;
    static std::string s_generatorOutput;
};

fs::path PythonFixtureTest::s_generated;
// Starts as a failure so that a generator that never ran cannot pass.
int PythonFixtureTest::s_generatorStatus = -1;
std::string PythonFixtureTest::s_generatorOutput;

void ExpectFixture(const fs::path& file, uint32_t flags) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(file.wstring())) << WideToUtf8(doc.GetResult());
    // Confirms which byte-order mark, if any, was detected.
    EXPECT_EQ(flags, doc.GetDocFlags());
    ExpectDocument(doc, kCatalogue);
}

TEST_P(PythonFixtureTest, ReadsCommittedFixture) {
    ExpectFixture(DataDir() / GetParam().file, GetParam().flags);
}

TEST_P(PythonFixtureTest, SavesTheSameBytesAgain) {
    const fs::path original = DataDir() / GetParam().file;
    CXmlDoc doc;
    // Loading keeps the mark and encoding it found, so saving must give back the original bytes
    // exactly.
    ASSERT_TRUE(doc.LoadFile(original.wstring()));
    const fs::path copy = Path("copy.xml");
    ASSERT_TRUE(doc.SaveFile(copy.wstring())) << WideToUtf8(doc.GetResult());
    EXPECT_EQ(ReadBytes(original), ReadBytes(copy)) << WideToUtf8(doc.GetResult());
}

// Checks the reader against the generator's current output, so drift between the committed files
// and the script is caught.
TEST_P(PythonFixtureTest, ReadsWhatPythonWritesNow) {
    if (!HavePeers()) {
        GTEST_SKIP() << "python3 and xmllint are not available";
    }
    ASSERT_EQ(0, s_generatorStatus) << s_generatorOutput;
    const fs::path file = s_generated / GetParam().file;
    std::string output;
    EXPECT_EQ(0, RunPeer("xmllint --noout " + Quote(file), &output)) << output;
    ExpectFixture(file, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, PythonFixtureTest,
    ::testing::Values(FixtureCase{"utf8.xml", 0},
                      FixtureCase{"utf8-bom.xml", CXmlDoc::kDocFlagUtf8Mark},
                      FixtureCase{"utf16le-bom.xml", CXmlDoc::kDocFlagUtf16LittleEndianMark},
                      FixtureCase{"utf16be-bom.xml", CXmlDoc::kDocFlagUtf16BigEndianMark},
                      FixtureCase{"latin1.xml", 0}, FixtureCase{"cp1252.xml", 0},
                      FixtureCase{"ascii.xml", 0}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& c : name) {
            if (c == '.' || c == '-') {
                c = '_';
            }
        }
        return name;
    });

TEST_F(XmlDocFileTest, NamedAndNumericReferencesFromADocumentType) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile((DataDir() / "entities.xml").wstring()))
        << WideToUtf8(doc.GetResult());
    // The values combine references named in the document type with numeric references, and one of
    // them holds a tab.
    const std::vector<ExpectedElement> expected = {
        {0,
         "profile",
         {{"name", "Café © …"}, {"greek", "Αα"}, {"refs", "AB🐭©"}, {"mixed", "<&>\"'"}}},
        {1, "item", {{"text", "one\ttwo"}}},
    };
    ExpectDocument(doc, expected);
    if (HavePeers()) {
        ExpectPeersRead(DataDir() / "entities.xml", expected);
    }
}

TEST_F(XmlDocFileTest, MarkAndNoMarkGiveTheSameText) {
    CXmlDoc withMark;
    CXmlDoc withoutMark;
    ASSERT_TRUE(withMark.LoadFile((DataDir() / "utf8-bom.xml").wstring()));
    ASSERT_TRUE(withoutMark.LoadFile((DataDir() / "utf8.xml").wstring()));
    // The UTF-8 mark is dropped from the text, and only its presence is logged.
    EXPECT_EQ(withoutMark.GetDocText(), withMark.GetDocText());
    EXPECT_NE(std::wstring::npos, withMark.GetResult().find(L"<bom/>"));
    EXPECT_EQ(std::wstring::npos, withoutMark.GetResult().find(L"<bom/>"));
}

TEST_F(XmlDocFileTest, SurrogatePairsSurviveUtf16) {
    // "🐭" in UTF-16 little-endian is 3D D8 2D DC.
    const std::string file = std::string("\xFF\xFE", 2) +
                             std::string("<\0r\0 \0a\0=\0\"\0\x3D\xD8\x2D\xDC\"\0/\0>\0", 22);
    WriteBytes(Path("pair.xml"), file);
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(Path("pair.xml").wstring())) << WideToUtf8(doc.GetResult());
    ASSERT_TRUE(doc.FindElement(L"r"));
    EXPECT_EQ(W("🐭"), doc.GetAttribute(L"a"));
    ASSERT_TRUE(doc.SaveFile(Path("again.xml").wstring()));
    // Saving writes the mark and the surrogate pair back unchanged.
    EXPECT_EQ(file, ReadBytes(Path("again.xml")));
}

struct DecodingCase {
    const char* label;
    std::string bytes;
    bool wellFormed;
    // Read from the root, or from body when the root is html.
    const char* value;   // of attribute a of the root
    const char* logged;  // a piece of the result log
};

// UTF-16 code units as bytes, without a byte-order mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

class DecodingTest : public XmlDocFileTest, public ::testing::WithParamInterface<DecodingCase> {};

TEST_P(DecodingTest, ReadsDeclaredAndDetectedEncodings) {
    WriteBytes(Path("in.xml"), GetParam().bytes);
    CXmlDoc doc;
    EXPECT_EQ(GetParam().wellFormed, doc.LoadFile(Path("in.xml").wstring()))
        << WideToUtf8(doc.GetResult());
    // The return value is ignored; a refused document leaves nothing to find, and the attribute
    // then reads as empty.
    doc.FindElement(L"");
    if (doc.GetTagName() == L"html") {
        doc.EnterElement();
        doc.FindElement(L"body");
    }
    EXPECT_EQ(W(GetParam().value), doc.GetAttribute(L"a"));
    const std::string log = WideToUtf8(doc.GetResult());
    EXPECT_NE(std::string::npos, log.find(GetParam().logged)) << log;
}

// Covers declared code pages, an unknown name that is refused, code pages decoded by the platform,
// UTF-16 without a mark, an HTML meta charset read without regard to case or spacing, UTF-8 by
// default, a detection that falls back to the ANSI code page, zero bytes removed, and an odd
// trailing byte after a UTF-16 mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodingTest,
    ::testing::Values(
        DecodingCase{"windows_1252",
                     "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><r a=\"\x80\xE9\x9F\"/>",
                     true, "€éŸ", "<converted_to encoding=\"UTF-16\""},
        DecodingCase{"latin9", "<?xml version='1.0' encoding='iso-8859-15'?><r a='\xA4\xBD'/>",
                     true, "€œ", "encoding=\"iso-8859-15\""},
        DecodingCase{"unknown_name_is_refused",
                     "<?xml version=\"1.0\" encoding=\"x-nonsense\"?><r a=\"\xE9\"/>", false, "",
                     "<unknown_encoding encoding=\"x-nonsense\"/>"},
        // Code pages the document leaves to the platform (iconv here, MultiByteToWideChar on
        // Windows); the bytes are what Python's codecs write.
        DecodingCase{"gbk", "<?xml version='1.0' encoding='GBK'?><r a='\xB5\xBC\xC8\xEB'/>", true,
                     "导入", "<read encoding=\"GBK\""},
        DecodingCase{"gb2312_name",
                     "<?xml version='1.0' encoding='gb2312'?><r a='\xB5\xBC\xC8\xEB'/>", true,
                     "导入", "<converted_to"},
        DecodingCase{"gb18030",
                     "<?xml version='1.0' encoding='GB18030'?><r a='\xB5\xBC\xC8\xEB\xA2\xE3'/>",
                     true, "导入€", "<read encoding=\"GB18030\""},
        DecodingCase{"big5", "<?xml version='1.0' encoding='Big5'?><r a='\xBE\xC9\xA4\x4A'/>", true,
                     "導入", "<read encoding=\"Big5\""},
        DecodingCase{"shift_jis",
                     "<?xml version='1.0' encoding='Shift_JIS'?><r a='\x93\xB1\x93\xFC'/>", true,
                     "導入", "<read encoding=\"Shift_JIS\""},
        DecodingCase{"windows_1251",
                     "<?xml version='1.0' encoding='windows-1251'?><r a='\xCF\xF0\xE8'/>", true,
                     "При", "<converted_to"},
        DecodingCase{"utf16le_without_mark",
                     Utf16Bytes(u"<?xml version='1.0' encoding='UTF-16'?><r a='导入'/>", false),
                     true, "导入", "<read encoding=\"UTF-16LE\""},
        DecodingCase{"utf16be_without_mark",
                     Utf16Bytes(u"<?xml version='1.0'?><r a='导入'/>", true), true, "导入",
                     "<read encoding=\"UTF-16BE\""},
        DecodingCase{"html_charset",
                     "<html><head><title>t</title><meta http-equiv=\"content-type\" "
                     "content=\"text/html; Charset = windows-1252\"><link></head>"
                     "<body a=\"\xE9\"></body></html>",
                     false, "é", "<read encoding=\"windows-1252\""},
        DecodingCase{"no_mark_no_declaration", "<r a=\"\xC3\xA9\"/>", true, "é",
                     "<read encoding=\"UTF-8\""},
        DecodingCase{"undetermined_valid_utf8", " <r a=\"\xC3\xA9\"/>", true, "é",
                     "<utf8_detection/>"},
        DecodingCase{"undetermined_falls_back_to_ansi", " <r a=\"\xE9\"/>", true, "é",
                     "<utf8_detection/>"},
        DecodingCase{"nulls_removed", std::string("<r a=\"x\0y\"/>\0", 13), true, "xy",
                     "<nulls_removed count=\"2\"/>"},
        DecodingCase{"utf16_odd_trailing_byte",
                     std::string("\xFE\xFF\0<\0r\0 \0a\0=\0'\0z\0'\0/\0>\0", 23), true, "z",
                     "<endian_swap/>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(XmlDocFileTest, SavingInADeclaredCodePage) {
    CXmlDoc doc;
    BuildDocument(doc, L"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n",
                  {{0, "r", {{"a", "Café 5 € «x»"}}}});
    ASSERT_TRUE(doc.SaveFile(Path("cp.xml").wstring()));
    // Every character fits the declared code page, so no conversion_loss entry is logged.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                          "<r a=\"Caf\xE9 5 \x80 \xABx\xBB\"/>\r\n"),
              ReadBytes(Path("cp.xml")));
    EXPECT_EQ(std::wstring::npos, doc.GetResult().find(L"conversion_loss"));
    if (HavePeers()) {
        ExpectPeersRead(Path("cp.xml"), {{0, "r", {{"a", "Café 5 € «x»"}}}});
    }

    // A character outside the code page is written as '?', and the save still succeeds but logs
    // the loss.
    ASSERT_TRUE(doc.SetAttribute(L"b", W("鼠")));
    ASSERT_TRUE(doc.SaveFile(Path("lossy.xml").wstring()));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"<conversion_loss/>"));
    EXPECT_NE(std::string::npos, ReadBytes(Path("lossy.xml")).find("b=\"?\""));
}

TEST_F(XmlDocFileTest, PeersReadOurCatalogueInEveryEncoding) {
    if (!HavePeers()) {
        GTEST_SKIP() << "python3 and xmllint are not available";
    }
    // Covers UTF-8, UTF-16, and no declaration at all.
    const wchar_t* declarations[] = {
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
        L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n",
        L"",
    };
    int index = 0;
    for (const wchar_t* declaration : declarations) {
        CXmlDoc doc;
        BuildDocument(doc, declaration, kCatalogue);
        // ours0 to ours2 keep each encoding's file apart.
        const fs::path file = m_folder / ("ours" + std::to_string(index++) + ".xml");
        ASSERT_TRUE(doc.SaveFile(file.wstring()));
        ExpectPeersRead(file, kCatalogue);
        CXmlDoc reader;
        ASSERT_TRUE(reader.LoadFile(file.wstring())) << WideToUtf8(reader.GetResult());
        ExpectDocument(reader, kCatalogue);
    }
}

TEST_F(XmlDocFileTest, FailuresAreReportedAndLeaveAnEmptyDocument) {
    CXmlDoc doc;
    EXPECT_FALSE(doc.LoadFile(Path("missing.xml").wstring()));
    // The log must start with the file error, and that entry carries a msg and an n attribute.
    EXPECT_EQ(0u, doc.GetResult().find(L"<file_error msg=\""));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"\" n=\""));
    // A failed load leaves the document empty, so there is nothing to find.
    EXPECT_EQ(L"", doc.GetDocText());
    EXPECT_FALSE(doc.FindElement(L""));

    for (const char* text : {"<a/><b/>", "<r><unclosed></r>"}) {
        WriteBytes(Path("bad.xml"), text);
        EXPECT_FALSE(doc.LoadFile(Path("bad.xml").wstring())) << text;
        // A document that is not well formed still returns false, but its index can be walked.
        EXPECT_TRUE(doc.FindElement(L"")) << "still indexed and walkable";
    }

    // One byte over kMaxFileBytes is refused before any parsing.
    EXPECT_FALSE(doc.LoadBytes(std::string(CXmlDoc::kMaxFileBytes + 1, ' ')));
    EXPECT_EQ(0u, doc.GetResult().find(L"<file_error"));

    doc.SetDocText(L"<r/>");
    // A save into a folder that does not exist fails and is logged.
    EXPECT_FALSE(doc.SaveFile((m_folder / "no" / "such" / "folder.xml").wstring()));
    EXPECT_NE(std::wstring::npos, doc.GetResult().find(L"<file_error"));

    CXmlDoc empty;
    // An empty document saves as a zero-byte file and counts as a success.
    ASSERT_TRUE(empty.SaveFile(Path("empty.xml").wstring()));
    EXPECT_EQ("", ReadBytes(Path("empty.xml")));
}

TEST(XmlDocEncoding, CodePageFromName) {
    const struct {
        const wchar_t* name;
        int codePage;
    } cases[] = {
        {L"utf-8", 65001},
        {L"UTF-8", 65001},
        {L"Utf8", 65001},
        {L"utf-16", 1200},
        {L"UTF-16LE", 1200},
        {L"unicode", 1200},
        {L"utf-16be", 1201},
        {L"us-ascii", 20127},
        {L"ASCII", 20127},
        {L"iso-8859-1", 28591},
        {L"windows-1252", 1252},
        {L"GB2312", 936},
        {L"gbk", 936},
        {L"Shift_JIS", 932},
        {L"big5", 950},
        {L"UTF-32", 12000},
        {L"utf-32be", 12001},
        {L"klingon", 0},
        {L"", 0},
        {L"utf-8 ", 0},
    };
    // Names match without regard to case; a trailing space is not trimmed, and unknown or empty
    // names give zero.
    for (const auto& entry : cases) {
        EXPECT_EQ(entry.codePage, CodePageFromName(entry.name)) << WideToUtf8(entry.name);
    }
    // An overlong name gives zero.
    EXPECT_EQ(0, CodePageFromName(std::wstring(100, L'a')));
}

// ---------------------------------------------------------------------------------------
// Inputs the fuzzer once crashed on, and its seeds, replayed exactly as the fuzzer ran them.

TEST_F(XmlDocFileTest, ReplaysFuzzCrashesAndSeeds) {
    const fs::path folders[] = {DataDir() / "crashes",
                                fs::path(TAVIK_SOURCE_DIR) / "fuzz" / "corpus" / "xml_doc"};
    const std::wstring scratch = Path("scratch.xml").wstring();
    int replayed = 0;
    for (const auto& folder : folders) {
        // directory_iterator throws if a folder is missing, which fails the test.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename() == "README.md") {
                continue;
            }
            const std::string bytes = ReadBytes(entry.path());
            // The scratch path is passed so that the exercise's file steps stay inside this test's
            // folder.
            EXPECT_TRUE(fuzz::ExerciseXmlDoc(reinterpret_cast<const uint8_t*>(bytes.data()),
                                             bytes.size(), scratch))
                << entry.path().string();
            ++replayed;
        }
    }
    // Ensures at least one input was replayed, so an empty folder cannot pass unnoticed.
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace tavik
