// Language files ("language\<id>.lan") as the command line reads them: any bytes, then every
// text number the program uses looked up.

#include "app/common/text_encoding.h"
#include "fuzz/targets/fuzz_support.h"
#include "tools/tavikctl/language_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    static const std::filesystem::path program = [] {
        const std::filesystem::path folder = ScratchFolder() / "language-program";
        std::error_code error;
        std::filesystem::create_directories(folder / "language", error);
        return folder;
    }();
    WriteFile(program / "language" / "1033.lan",
              std::string_view(reinterpret_cast<const char*>(data), size));
    tavikctl::LanguageFile language;
    language.Load(Utf8ToWide(program.string()), 1033);
    for (int number = 0; number < 2000; number += 7) {
        language.Text(number);
    }
    return 0;
}
