/*
 * Lists and edits the PTT registry of a settings file. For every subcommand but check, Run builds
 * a LoadedRegistry holding the store, the registry read from it and an editable copy of its
 * entries. add, edit and remove change that copy in memory, and Save rebuilds the registry from it
 * and writes it, so a command that stops early writes nothing. Manual entries go through FillForm
 * and the dialog's field rules, while parameter files are checked one by one for name, readability
 * and signature. An entry whose PTT ID is already listed is refused unless --overwrite removes the
 * listed one first.
 */
#include "ptt_command.h"

#include <cstdio>
#include <filesystem>

#include "core/registry/manual_entry_check.h"
#include "core/registry/parameter_image.h"
#include "core/registry/ptt_entry.h"
#include "core/registry/ptt_list_edits.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/registry_check.h"
#include "core/text/ascii_text.h"
#include "core/text/integer_text.h"
#include "core/time/calendar_time.h"
#include "run_session.h"
#include "settings_opening.h"
#include "text_table.h"

namespace tessel::cli {
namespace {

namespace fs = std::filesystem;

// The words accepted by --unit and --encryption; their numbers come from UnitNumber and
// EncryptionNumber, not from their place here: minutes 1, hours 2, days 3; none 0, type1 1, type2
// 2.
constexpr const char* kUnits[] = {"minutes", "hours", "days"};
constexpr const char* kEncryptions[] = {"none", "type1", "type2"};

void Say(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "tessel: %s\n", line.c_str());
}

std::string HexIdText(std::uint32_t hexId) {
    char text[16];
    // Only the low 28 bits are kept, so the text never exceeds seven digits: 0x1ABCDEF0 gives
    // ABCDEF0 and 0x2A gives 000002A.
    std::snprintf(text, sizeof text, "%07lX", static_cast<unsigned long>(hexId & 0x0FFFFFFFu));
    return text;
}

std::string UtcText(std::int32_t seconds) {
    const CalendarTime t = SecondsToCalendar(static_cast<std::uint32_t>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t.year}, unsigned{t.month},
                  unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second});
    return text;
}

std::string EncryptionText(const PttEntry& e) {
    if (e.encryptionType == 0) return "None";
    return "Type " + std::to_string(e.encryptionType) + ", seed " + std::to_string(e.seed);
}

std::string IntervalText(const PttEntry& e) {
    std::string unit(IntervalUnitWord(e.fixIntervalUnit));
    // For an interval of 1 the word loses its last letter: 1 hour, but 12 hours.
    if (e.fixInterval == 1) unit.pop_back();
    return std::to_string(e.fixInterval) + " " + unit;
}

bool IsManual(const PttEntry& e) {
    return e.source == kManualSource;
}

// The registry of the settings file, its warnings on stderr.
struct LoadedRegistry {
    // settings is declared before registry, so it is built first and the registry's constructor
    // receives a fully constructed store; reordering these members would break that.
    SettingsStore settings;
    PttRegistry registry;
    std::vector<PttEntry> list;

    explicit LoadedRegistry(SettingsStore store)
        : settings(std::move(store)), registry(settings, [](std::string_view warning) { Say(std::string(warning)); }) {
        list = RegistryEntries(registry);
    }

    // The list as the registry and the settings file's section, as the dialog's OK makes them.
    int Save() {
        RebuildRegistry(registry, list);
        // A failed write is reported through SayNotWritten and gives the failure status; the
        // edited list is then not kept anywhere.
        if (!registry.Save()) {
            SayNotWritten(settings);
            return kExitFailed;
        }
        return kExitSuccess;
    }
};

int List(LoadedRegistry& loaded, bool tsv) {
    if (tsv) {
        TextTable table(
            {"process", "ptt_id", "hex_id", "fix_interval", "unit", "encryption", "seed", "scheduler_start", "source"});
        for (const PttEntry& e : loaded.list) {
            const bool manual = IsManual(e);
            table.AddRow({e.process ? "Yes" : "No", std::to_string(e.pttId), HexIdText(e.hexId),
                          manual ? std::to_string(e.fixInterval) : "",
                          manual ? std::string(IntervalUnitWord(e.fixIntervalUnit)) : "",
                          std::to_string(e.encryptionType), std::to_string(e.seed),
                          std::to_string(e.schedulerStartTime), e.source});
        }
        std::fputs(table.Tabbed().c_str(), stdout);
    } else {
        TextTable table({"Process", "PTT ID", "Hex ID", "Fix interval", "Encryption", "PTT Properties"}, {false, true});
        for (const PttEntry& e : loaded.list) {
            std::string properties = IsManual(e) ? "Manually Specified" : e.source;
            // A scheduler start is shown only when it is zero or more.
            if (e.schedulerStartTime >= 0) properties += " (scheduler start " + UtcText(e.schedulerStartTime) + ")";
            table.AddRow({e.process ? "Yes" : "No", std::to_string(e.pttId), HexIdText(e.hexId),
                          IsManual(e) ? IntervalText(e) : "schedule", EncryptionText(e), properties});
        }
        std::fputs(table.Aligned().c_str(), stdout);
    }
    if (const std::size_t left = loaded.registry.NotLoaded().size(); left > 0) {
        Say(std::to_string(left) + (left == 1 ? " entry" : " entries") +
            " of the settings file left out; `tessel ptt check` tells why");
    }
    return kExitSuccess;
}

// The manual fields checked as the Add/Edit PTT dialog checks them; each failing one said.
bool FieldsPass(const ManualEntryText& text) {
    const auto failed = FailedManualFields(text);
    // Every failing field is reported, not only the first, before the caller gives up.
    for (const ManualField field : failed) Say(std::string(ManualFieldRule(field)));
    return failed.empty();
}

std::uint8_t UnitNumber(const std::string& word) {
    // Any word but minutes or days maps to 2, hours; the IsMember check on --unit limits what can
    // arrive.
    return word == "minutes" ? 1 : word == "days" ? 3 : 2;
}

std::uint16_t EncryptionNumber(const std::string& word) {
    return word == "type1" ? 1 : word == "type2" ? 2 : 0;
}

// The dialog's fields for a manual entry: prefilled from `old` (when editing), then what the
// options give. Empty when the options contradict each other.
struct ManualForm {
    ManualEntryText text;
    std::string unit = "hours";
    std::string encryption = "none";
};

std::optional<ManualForm> FillForm(const PttCommand::ManualOptions& options, const PttEntry* old) {
    // The fields are layered: defaults first, then the old entry when editing, then each option
    // given, so an option overrides only its own field.
    ManualForm form;
    form.text.seed = "0";
    if (old != nullptr) {
        // As the dialog's prefill shows an entry: seconds show as hours, any type above 1 as Type 2.
        form.text.pttId = std::to_string(old->pttId);
        form.text.hex = HexIdText(old->hexId);
        form.text.fixInterval = std::to_string(old->fixInterval);
        form.unit = old->fixIntervalUnit == 3 ? "days" : old->fixIntervalUnit == 1 ? "minutes" : "hours";
        form.encryption = old->encryptionType == 0 ? "none" : old->encryptionType == 1 ? "type1" : "type2";
        form.text.seed = std::to_string(old->seed);
    }
    if (options.id) form.text.pttId = *options.id;
    if (options.hex) form.text.hex = *options.hex;
    if (options.interval) form.text.fixInterval = *options.interval;
    if (options.unit) form.unit = *options.unit;
    if (options.encryption) {
        form.encryption = *options.encryption;
        // Choosing None empties the seed, as its radio button does.
        if (form.encryption == "none") form.text.seed = "0";
    }
    // Whether a seed is in use follows the final encryption, so editing a Type 1 entry without
    // --encryption keeps its old seed.
    form.text.seedInUse = form.encryption != "none";
    if (options.seed) {
        // The check applies to the encryption after prefill too: --seed alone on an unencrypted
        // entry is refused, and so is --seed with --encryption none.
        if (!form.text.seedInUse) {
            Say("--seed needs --encryption type1 or type2");
            return std::nullopt;
        }
        form.text.seed = *options.seed;
    }
    return form;
}

PttEntry EntryOf(const ManualForm& form) {
    return ManualEntryFromText(form.text, UnitNumber(form.unit), EncryptionNumber(form.encryption));
}

// Another entry listed under `pttId` goes with --overwrite, else it is said and stays (false).
// `position`, an index into the list, keeps pointing at its entry.
bool MakeRoomFor(std::vector<PttEntry>& list, std::int32_t pttId, const std::string& idText, bool overwrite,
                 int* position = nullptr) {
    const int listed = FindPttEntry(list, pttId);
    if (listed < 0) return true;
    if (!overwrite) {
        // Without --overwrite the clash is a failure rather than a usage error, and the list is
        // left as it was.
        Say(AlreadyListedText(idText) + " Give --overwrite to replace it.");
        return false;
    }
    list.erase(list.begin() + listed);
    // Erasing shifts every later entry down by one, so position follows its entry: editing the
    // entry at index 5 after a clashing one at index 2 is erased leaves it at index 4.
    if (position && listed < *position) --*position;
    return true;
}

int AddManual(LoadedRegistry& loaded, const PttCommand::ManualOptions& options,
              const std::optional<std::string>& process, bool overwrite) {
    const auto form = FillForm(options, nullptr);
    if (!form) return kExitUsage;
    if (!FieldsPass(form->text)) return kExitUsage;
    PttEntry entry = EntryOf(*form);
    // --process changes the entry only when given; otherwise the entry keeps what
    // ManualEntryFromText set.
    if (process) entry.process = *process == "yes";
    if (!MakeRoomFor(loaded.list, entry.pttId, form->text.pttId, overwrite)) return kExitFailed;
    loaded.list.push_back(std::move(entry));
    return loaded.Save();
}

// Why a file is no parameter file the dialog would list; empty when it is one. `idText` gets
// its PTT ID text.
std::optional<std::string> NotAParameterFile(const fs::path& path, std::string& idText) {
    const std::string name = path.filename().string();
    // The extension test ignores case and needs at least one character before it: A.PPF passes,
    // while a name that is only .ppf does not.
    if (name.size() <= 4 || LowerAscii(name.substr(name.size() - 4)) != ".ppf") {
        return path.string() + ": not a PTT parameter file (the name does not end in .ppf)";
    }
    std::string problem;
    const auto image = ReadParameterFile(path, &problem);
    if (!image) return "cannot read " + path.string() + ": " + problem;
    if (!HasPpfSignature(*image)) {
        return path.string() + ": not a PTT parameter file (it does not start with \"" + ppf::kSignature + "\")";
    }
    idText = ImageText(*image, ppf::kPttIdOffset);
    return std::nullopt;
}

int AddFiles(LoadedRegistry& loaded, const std::vector<std::string>& files, const std::optional<std::string>& process) {
    int status = kExitSuccess;
    std::size_t added = 0;
    // Each file is judged on its own: a refused one is reported and sets the failure status, but
    // the others are still added.
    for (const std::string& file : files) {
        // The path as the dialog's folder tree gives it: absolute, links kept.
        const fs::path path = fs::absolute(fs::path(file)).lexically_normal();
        std::string idText;
        if (const auto problem = NotAParameterFile(path, idText)) {
            Say(*problem);
            status = kExitFailed;
            continue;
        }
        // The list already holds the files added earlier in this loop, so a file named twice in
        // one command is judged against its first mention.
        if (const auto refusal = ParameterFileRefusal(loaded.list, path.string(), path.filename().string(), idText)) {
            Say(*refusal);
            status = kExitFailed;
            continue;
        }
        PttEntry entry = ParameterFileEntry(path.string(), idText);
        if (process) entry.process = *process == "yes";
        loaded.list.push_back(std::move(entry));
        ++added;
    }
    if (added == 0) return status;
    const int saved = loaded.Save();
    return saved != kExitSuccess ? saved : status;
}

std::optional<std::int32_t> IdArgument(const std::string& text) {
    const auto id = WholeInteger<std::int32_t>(text);
    if (!id) Say("\"" + text + "\" is not a PTT ID");
    return id;
}

int Edit(LoadedRegistry& loaded, const std::string& idText, const PttCommand::ManualOptions& options,
         const std::optional<std::string>& process, bool overwrite) {
    const auto oldId = IdArgument(idText);
    if (!oldId) return kExitUsage;
    // index is not const because MakeRoomFor may shift it when an earlier entry is erased.
    int index = FindPttEntry(loaded.list, *oldId);
    if (index < 0) {
        Say("PTT ID " + std::to_string(*oldId) + " is not listed.");
        return kExitFailed;
    }
    PttEntry& old = loaded.list[static_cast<std::size_t>(index)];
    if (!IsManual(old)) {
        // A parameter-file entry takes only --process; any manual field is a usage error, and with
        // no option at all the list is saved unchanged.
        if (options.Any()) {
            Say("PTT ID " + std::to_string(*oldId) + " is described by parameter file " + old.source +
                "; only --process applies to it");
            return kExitUsage;
        }
        if (process) old.process = *process == "yes";
        return loaded.Save();
    }
    const auto form = FillForm(options, &old);
    if (!form) return kExitUsage;
    if (!FieldsPass(form->text)) return kExitUsage;
    PttEntry edited = EntryOf(*form);
    // Room is made only when the ID changes, so an entry that keeps its ID never clashes with
    // itself.
    if (edited.pttId != *oldId && !MakeRoomFor(loaded.list, edited.pttId, form->text.pttId, overwrite, &index)) {
        return kExitFailed;
    }
    // In place: the entry keeps its position, its processing and its scheduler start time.
    PttEntry& entry = loaded.list[static_cast<std::size_t>(index)];
    edited.process = process ? *process == "yes" : entry.process;
    edited.schedulerStartTime = entry.schedulerStartTime;
    entry = std::move(edited);
    return loaded.Save();
}

int Remove(LoadedRegistry& loaded, const std::vector<std::string>& ids) {
    bool allListed = true;
    for (const std::string& text : ids) {
        const auto id = IdArgument(text);
        // A malformed ID stops at once with the usage status; since only the in-memory list was
        // changed, nothing is saved.
        if (!id) return kExitUsage;
        const int index = FindPttEntry(loaded.list, *id);
        if (index < 0) {
            Say("PTT ID " + std::to_string(*id) + " is not listed.");
            // An unlisted ID is reported and the loop goes on, so every missing ID is named; an ID
            // given twice is unlisted on its second mention once the first has removed it, which
            // fails the whole command.
            allListed = false;
            continue;
        }
        loaded.list.erase(loaded.list.begin() + index);
    }
    // All or nothing: a script that names a PTT that is not there changes nothing.
    if (!allListed) return kExitFailed;
    return loaded.Save();
}

int Check(SettingsStore& settings) {
    // The count reads the PTTProperties section of the settings directly, not through the
    // registry, so it includes entries the registry would skip.
    const std::size_t entries = settings.Entries("PTTProperties").size();
    std::size_t skipped = 0;
    for (const RegistryFinding& finding : CheckRegistry(settings)) {
        if (finding.skipped) ++skipped;
        std::printf("%s: %s: %s\n", finding.key.c_str(), finding.skipped ? "skipped" : "note", finding.reason.c_str());
    }
    std::printf("%zu %s, %zu skipped.\n", entries, entries == 1 ? "entry" : "entries", skipped);
    // Notes alone leave the status at success; any skipped entry makes it a failure.
    return skipped > 0 ? kExitFailed : kExitSuccess;
}

}  // namespace

PttCommand::PttCommand(CLI::App& app) {
    command_ = app.add_subcommand("ptt", "List and edit the PTT registry of the settings file");
    command_->require_subcommand(1);
    // --settings may come after the subcommand's own words.
    command_->fallthrough();
    command_->add_option("--settings", settingsFile_, "Settings file to use instead of the default Tessel.ini");

    list_ = command_->add_subcommand("list", "Print the declared PTTs in registry order");
    list_->add_flag("--tsv", tsv_, "Tab-separated, with raw values, for scripts");

    add_ = command_->add_subcommand(
        "add", "Declare a PTT by hand (--id, --interval, ...), or by its parameter files (FILE.ppf ...)");
    // add and edit bind the same manual_, process_ and overwrite_ members; only one subcommand
    // parses per run, so their values never mix.
    AddManualOptions(*add_);
    add_->add_option("FILE", files_, "PTT parameter files (.ppf)");

    edit_ = command_->add_subcommand("edit", "Change a manually specified PTT, or whether a PTT is processed");
    edit_->add_option("ID", editId_, "The PTT ID of the entry")->required();
    AddManualOptions(*edit_);

    remove_ = command_->add_subcommand("remove", "Remove PTTs from the registry");
    remove_->add_option("ID", removeIds_, "PTT IDs")->required();

    check_ = command_->add_subcommand("check", "Report every registry entry that a run would skip, and why");
}

void PttCommand::AddManualOptions(CLI::App& command) {
    command.add_option("--id", manual_.id, "PTT ID, 0 to 999999");
    command.add_option("--hex", manual_.hex, "Hexadecimal ID, 7 digits (KORU receivers, PTT IDs from 32768 on)");
    command.add_option("--interval", manual_.interval, "Fix interval, 1 to 255");
    command.add_option("--unit", manual_.unit, "Unit of the fix interval (default hours)")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kUnits), std::end(kUnits))));
    command.add_option("--encryption", manual_.encryption, "Encryption type (default none)")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kEncryptions), std::end(kEncryptions))));
    command.add_option("--seed", manual_.seed, "Seed of an encrypted PTT, 1 to 65535");
    command.add_option("--process", process_, "Whether its transmissions are converted (default yes)")
        ->check(CLI::IsMember({"yes", "no"}));
    command.add_flag("--overwrite", overwrite_, "Replace an entry that has the same PTT ID");
}

int PttCommand::Run() const {
    std::optional<SettingsStore> settings = OpenCommandSettings(settingsFile_);
    if (!settings) return kExitUsage;
    // check works on the settings alone, before a LoadedRegistry is built, so the registry's load
    // warnings are not printed for it.
    if (check_->parsed()) return Check(*settings);
    LoadedRegistry loaded(std::move(*settings));
    if (list_->parsed()) return List(loaded, tsv_);
    if (add_->parsed()) {
        // Files and manual fields exclude each other; --process is held outside the manual fields
        // and goes with either.
        if (!files_.empty()) {
            if (manual_.Any()) {
                Say("give either parameter files or the fields of a manual entry, not both");
                return kExitUsage;
            }
            return AddFiles(loaded, files_, process_);
        }
        if (!manual_.id) {
            Say("give --id and --interval for a manual entry, or parameter files");
            return kExitUsage;
        }
        return AddManual(loaded, manual_, process_, overwrite_);
    }
    if (edit_->parsed()) return Edit(loaded, editId_, manual_, process_, overwrite_);
    if (remove_->parsed()) return Remove(loaded, removeIds_);
    return kExitUsage;
}

}  // namespace tessel::cli
