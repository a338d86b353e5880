/*
 * Implements the tavikctl commands for stored macros, text snippets and profile files: listing,
 * showing, importing, exporting, adding and deleting them. Each command checks its operands
 * against the session's settings store before it acts. A rejected operand goes back through Refuse
 * with a message, and success prints a line and returns kExitSuccess. Profile import and export
 * call the profile page's request handler. The path is placed in the session's command answers
 * where a file dialog's choice would go, and the outcome is read back from the answers' messages
 * or from the transfer object. Device jobs queued by a delete or an import are run before the
 * result is reported.
 */
#include <filesystem>

#include "app/common/text_encoding.h"
#include "app/config/file_values.h"
#include "app/config/macro_file.h"
#include "app/config/macro_list.h"
#include "app/config/profile_page.h"
#include "app/config/text_snippets.h"
#include "tools/tavikctl/commands.h"
#include "tools/tavikctl/session.h"
#include "tools/tavikctl/settable_keys.h"
#include "tools/tavikctl/usage.h"

namespace tavik::tavikctl {

namespace {

// Succeeds only for a positive integer that names a stored macro, and fills macro. Text such as
// "0", "-3" or "abc" fails before the store is asked, because the && chain stops at the first
// false.
bool FindMacro(Session& session, const std::string& text, MacroRecord& macro) {
    int id = 0;
    return ParseInteger(text, id) && id > 0 && session.Store().GetMacro(id, macro);
}

// Uses the error_code overload, so a missing or inaccessible path gives false instead of throwing,
// and so does a directory. u8path reads the command-line text as UTF-8.
bool ReadableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

int ImportMacroCommand(Session& session, const std::string& path) {
    // Existence is checked first so that a missing file gets its own message, apart from a file
    // that exists but cannot be read as a macro file.
    if (!ReadableFile(path)) {
        return Refuse(session, "cannot import \"" + Printable(path) + "\": no such file");
    }
    // The name field holds the stored macro's name on kDone, but on kUnknownEncoding it holds the
    // encoding name that was not recognised.
    const MacroImport imported = ImportMacroFile(session.Store(), Utf8ToWide(path));
    switch (imported.result) {
        case FileResult::kDone:
            session.Out() << "macro " << imported.macroId << " imported as "
                          << Escaped(WideToUtf8(imported.name)) << " (" << imported.eventCount
                          << " events)\n";
            return kExitSuccess;
        case FileResult::kStoreFailed:
            return ReportNotSaved(session, "macro import");
        case FileResult::kUnknownEncoding:
            return Refuse(session, "cannot import \"" + Printable(path) + "\": its encoding \"" +
                                       Printable(WideToUtf8(imported.name)) +
                                       "\" is not known; nothing stored");
        // Every other result, including results not named here, gets the same message.
        default:
            return Refuse(session, "cannot import \"" + Printable(path) +
                                       "\": not a readable macro file; nothing stored");
    }
}

int ExportMacroCommand(Session& session, const std::string& idText, const std::string& path) {
    MacroRecord macro;
    int id = 0;
    // Same rule as FindMacro, written inline because the id is needed afterwards. The file is
    // written with the name as DisplayedMacroName renders it for the session's context.
    if (!ParseInteger(idText, id) || id <= 0 || !session.Store().GetMacro(id, macro)) {
        return Refuse(session, "ID must be the id of a stored macro (tavikctl macro list)");
    }
    const FileResult result = ExportMacroFile(
        session.Store(), id, DisplayedMacroName(macro.name, session.Context()), Utf8ToWide(path));
    // Any result other than kDone is reported as a write failure.
    if (result != FileResult::kDone) {
        return Refuse(session, "cannot write \"" + Printable(path) + "\"");
    }
    session.Out() << "macro " << id << " exported\n";
    return kExitSuccess;
}

}  // namespace

// operands[0] is read without a check, so the caller must pass at least one operand. Each action
// also needs an exact operand count, and any other combination falls through to the one-line usage
// at the end.
int CommandMacro(Session& session, const Operands& operands) {
    const std::string& action = operands[0];
    SettingsDatabase& store = session.Store();
    std::ostream& out = session.Out();
    if (action == "list" && operands.size() == 1) {
        std::vector<MacroRecord> macros;
        store.ListMacros(macros);
        if (session.Opts().json) {
            // JSON mode prints one array. The separator comes from at > 0, so the first object has
            // no leading comma and an empty store prints [].
            out << '[';
        }
        for (size_t at = 0; at < macros.size(); ++at) {
            const MacroRecord& macro = macros[at];
            std::vector<MacroEvent> events;
            // The count printed is the return value of ListMacroEvents; the event vector is filled
            // only because the call needs one.
            const int count = store.ListMacroEvents(macro.macroId, events);
            if (session.Opts().json) {
                out << (at > 0 ? "," : "") << "{\"id\":" << macro.macroId
                    << ",\"name\":" << JsonString(WideToUtf8(macro.name)) << ",\"events\":" << count
                    << '}';
            } else {
                out << macro.macroId << ' ' << Escaped(WideToUtf8(macro.name)) << " (" << count
                    << " events)\n";
            }
        }
        if (session.Opts().json) {
            out << "]\n";
        }
        return kExitSuccess;
    }
    if (action == "show" && operands.size() == 2) {
        MacroRecord macro;
        if (!FindMacro(session, operands[1], macro)) {
            return Refuse(session, "ID must be the id of a stored macro (tavikctl macro list)");
        }
        std::vector<MacroEvent> events;
        // Here the events themselves are printed, so the returned count is not used.
        store.ListMacroEvents(macro.macroId, events);
        out << "macro " << macro.macroId << ' ' << Escaped(WideToUtf8(macro.name))
            << ": play_type=" << macro.playType << " play_times=" << macro.playTimes
            << " delay_type=" << macro.delayType << " delay_time=" << macro.delayTime << '\n';
        for (const MacroEvent& event : events) {
            out << event.recordIndex << " type=" << event.type << " value=" << event.value
                << " delay=" << event.delayTime << ' ' << Escaped(WideToUtf8(event.description))
                << '\n';
        }
        return kExitSuccess;
    }
    if (action == "import" && operands.size() == 2) {
        return ImportMacroCommand(session, operands[1]);
    }
    if (action == "export" && operands.size() == 3) {
        return ExportMacroCommand(session, operands[1], operands[2]);
    }
    if (action == "delete" && operands.size() == 2) {
        MacroRecord macro;
        if (!FindMacro(session, operands[1], macro)) {
            return Refuse(session, "ID must be the id of a stored macro (tavikctl macro list)");
        }
        // Delete goes through DeleteMacro with the session context rather than the store alone. A
        // refusal leaves nothing queued to run.
        if (!DeleteMacro(session.Context(), macro.macroId)) {
            return Refuse(session, "the settings database refused to delete macro " + operands[1]);
        }
        // The mouse forgets it with the next macro image, which the delete queued.
        return ReportDone(session, session.RunQueuedJobs(), "macro " + operands[1] + " deleted");
    }
    return Refuse(session, OneLineUsage("macro"));
}

int CommandText(Session& session, const Operands& operands) {
    const std::string& action = operands[0];
    if (action == "list" && operands.size() == 1) {
        std::vector<NamedRecord> texts;
        session.Store().ListTexts(texts);
        for (const NamedRecord& text : texts) {
            session.Out() << text.id << ' ' << Escaped(WideToUtf8(text.name)) << ": "
                          << Printable(WideToUtf8(text.text)) << '\n';
        }
        return kExitSuccess;
    }
    if (action == "add" && operands.size() == 3) {
        // Only the name must be non-empty; an empty TEXT is accepted.
        if (operands[1].empty()) {
            return Refuse(session, "NAME must not be empty");
        }
        const std::wstring content = Utf8ToWide(operands[2]);
        // The limit is measured by SnippetLength on the wide string, not in UTF-8 bytes.
        if (SnippetLength(content) > kSnippetLengthLimit) {
            return Refuse(session, "TEXT must be at most " + std::to_string(kSnippetLengthLimit) +
                                       " characters");
        }
        const int id = AddSnippet(session.Store(), Utf8ToWide(operands[1]), content);
        // AddSnippet returns 0 when nothing was stored, and the new id otherwise.
        if (id == 0) {
            return ReportNotSaved(session, "text " + Printable(operands[1]));
        }
        session.Out() << "text " << id << " added\n";
        return kExitSuccess;
    }
    if (action == "delete" && operands.size() == 2) {
        int id = 0;
        std::wstring name;
        // GetTextName serves only to check that the id exists; the name is not used.
        if (!ParseInteger(operands[1], id) || id <= 0 || !session.Store().GetTextName(id, name)) {
            return Refuse(session, "ID must be the id of a stored text (tavikctl text list)");
        }
        if (!session.Store().DeleteText(id)) {
            return Refuse(session, "the settings database refused to delete text " + operands[1]);
        }
        session.Out() << "text " << id << " deleted\n";
        return kExitSuccess;
    }
    return Refuse(session, OneLineUsage("text"));
}

// Operands are "import PATH" or "export N PATH". Import always targets the session's current
// profile, while export takes its profile from N.
int ProfileFileCommand(Session& session, const Operands& operands) {
    // The profile dialog's import and export buttons, with the command's file as the one
    // the file dialog gives.
    const bool import = operands[0] == "import";
    const std::string& path = import ? operands[1] : operands[2];
    int profile = session.Profile();
    if (!import) {
        std::vector<NamedRecord> profiles;
        session.Store().ListProfiles(profiles);
        // last is the id of the final listed profile, so ids 1, 2, 3 allow N from 1 to 3, and
        // GetProfileName also rejects any gap. With no profiles, last is 0 and every N is refused.
        const int last = profiles.empty() ? 0 : profiles.back().id;
        std::wstring name;
        if (!ParseInteger(operands[1], profile) || profile < 1 || profile > last ||
            !session.Store().GetProfileName(profile, name)) {
            return Refuse(session, "N must be 1 to " + std::to_string(last));
        }
    } else if (!ReadableFile(path)) {
        return Refuse(session, "cannot import \"" + Printable(path) + "\": no such file");
    }
    CommandDialogs& answers = session.CommandAnswers();
    answers.file = Utf8ToWide(path);
    // Messages are cleared before the request, so any message present afterwards came from this
    // request; export treats any message at all as failure.
    answers.messages.clear();
    session.Profiles().OnProfileRequest(import ? kProfileRequestImport : kProfileRequestExport,
                                        profile);
    if (!import) {
        if (!answers.messages.empty()) {
            return Refuse(session, "cannot write \"" + Printable(path) + "\"");
        }
        session.Out() << "profile " << profile << " exported\n";
        return kExitSuccess;
    }
    const std::string file = "cannot import \"" + Printable(path) + "\": ";
    // The summary is read once and serves both the encoding message and the skipped and dropped
    // counts below.
    const ImportSummary& summary = session.Transfer().LastImportSummary();
    switch (session.Transfer().LastImportResult()) {
        case FileResult::kDone:
            break;
        case FileResult::kStoreFailed:
            return ReportNotSaved(session, "profile " + std::to_string(profile) + " import");
        case FileResult::kNoContent:
            return Refuse(session, file + "it holds no profile settings; nothing changed");
        case FileResult::kUnknownEncoding:
            return Refuse(session, file + "its encoding \"" +
                                       Printable(WideToUtf8(summary.unknownEncoding)) +
                                       "\" is not known; nothing changed");
        default:
            return Refuse(session, file + "not a readable profile file; nothing changed");
    }
    std::string done = "profile " + std::to_string(profile) + " imported";
    // Both notes can be appended to the same line, skipped items first.
    if (summary.skippedItems > 0) {
        done += " (" + std::to_string(summary.skippedItems) +
                " items or values skipped: out of range or incomplete)";
    }
    if (summary.droppedMacroLinks > 0) {
        done += " (" + std::to_string(summary.droppedMacroLinks) +
                " macro assignments dropped: no such macro; those buttons keep theirs)";
    }
    // When the import queued no device jobs, the line is printed directly; otherwise the jobs run
    // and ReportDone reports their outcome together with it.
    if (session.QueuedJobs().empty()) {
        session.Out() << done << '\n';
        return kExitSuccess;
    }
    return ReportDone(session, session.RunQueuedJobs(), done);
}

}  // namespace tavik::tavikctl
