/*
 * Builds a BoardConfig by laying a board file's entries over the built-in board. ParseBoard takes
 * each entry that ParseIni returns, picks a helper by its section, and the helper picks a parser
 * by key. The parsers defined here write their target only once the whole value is accepted, so a
 * refused entry leaves the earlier value standing. A refusal travels back as false and becomes a
 * note, and the load goes on. LoadBoard chooses the file and passes its folder down as the base
 * for relative paths.
 */
#include "sim/board_file.h"

#include <windows.h>

#include "sim/files.h"
#include "sim/ini.h"
#include "sim/text_util.h"

namespace qz573sim {

namespace {

bool ParseYesNo(const std::string& text, bool& value) {
    std::string t = Lower(text);
    if (t == "yes" || t == "1" || t == "true") value = true;
    else if (t == "no" || t == "0" || t == "false") value = false;
    else return false;
    return true;
}

// "bf 48", "0xbf, 0x48": one to two hex digits per byte, with or without 0x.
bool ParseByteList(const std::string& text, std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> parsed;
    for (std::string item : SplitList(text)) {
        item = Lower(item);
        // The prefix comes off so that the length check counts digits alone, and goes back on so
        // that ParseNumber reads hex: "48" is parsed as 0x48, which is 72, while "0x123" leaves
        // three digits and is refused. Two digits at most keep the later cast to a byte exact.
        if (item.size() > 2 && item.compare(0, 2, "0x") == 0) item = item.substr(2);
        uint32_t value;
        if (item.empty() || item.size() > 2 || !ParseNumber("0x" + item, value)) return false;
        parsed.push_back(static_cast<uint8_t>(value));
    }
    if (parsed.empty()) return false;
    bytes = parsed;
    return true;
}

bool ParseTiming(const std::string& text, Timing& timing) {
    std::string t = Lower(text);
    if (t == "instant") timing = Timing::Instant;
    else if (t == "datasheet") timing = Timing::Datasheet;
    else return false;
    return true;
}

// Collects the whole list before touching `chips`, since it replaces the presence of every chip:
// "1,3" leaves chip 0 absent although the built-in board has it, and a bad item changes nothing. A
// repeated number does no harm.
bool ParseChipList(const std::string& text, std::array<ChipConfig, kMaxChips>& chips) {
    std::array<bool, kMaxChips> present{};
    for (const std::string& item : SplitList(text)) {
        uint32_t n;
        if (!ParseNumber(item, n) || n >= kMaxChips) return false;
        present[n] = true;
    }
    for (unsigned n = 0; n < kMaxChips; ++n) chips[n].present = present[n];
    return true;
}

// "chip3" -> 3; false for any other section name.
bool ChipSection(const std::string& section, unsigned& chip) {
    if (section.compare(0, 4, "chip") != 0) return false;
    uint32_t n;
    if (!ParseNumber(section.substr(4), n) || n >= kMaxChips) return false;
    chip = n;
    return true;
}

bool ApplyBoardKey(BoardConfig& board, const IniEntry& e, const std::string& baseDir) {
    std::string key = Lower(e.key);
    if (key == "chips") return ParseChipList(e.value, board.chips);
    if (key == "dll_version") return ParseNumber(e.value, board.dllVersion);
    if (key == "driver_version") return ParseNumber(e.value, board.driverVersion);
    if (key == "eeprom_write_ms") return ParseNumber(e.value, board.eepromWriteMs);
    if (key == "timing") return ParseTiming(e.value, board.timing);
    if (key == "routine_under_lock") return ParseYesNo(e.value, board.routineUnderLock);
    if (key == "refused_i2c_ms") return ParseNumber(e.value, board.refusedI2cMs);
    if (key == "state_dir") {
        // An empty value skips JoinPath and stays empty, which stands for memories kept in the
        // process.
        board.stateDir = e.value.empty() ? e.value : JoinPath(baseDir, e.value);
        return true;
    }
    if (key == "trace") {
        board.trace = e.value.empty() ? e.value : JoinPath(baseDir, e.value);
        return true;
    }
    return false;
}

// A number of at most `largest`, for a field of that width.
template <typename Field>
bool ParseField(const std::string& text, uint32_t largest, std::optional<Field>& field) {
    uint32_t value;
    // The range is checked before the cast, which would otherwise drop high bits: 0x10000 as a
    // vendor id would turn into 0.
    if (!ParseNumber(text, value) || value > largest) return false;
    field = static_cast<Field>(value);
    return true;
}

// Settings are taken for an absent chip too, but they do not make it present: that is up to the
// `chips` key of [board].
bool ApplyChipKey(ChipConfig& chip, const IniEntry& e) {
    std::string key = Lower(e.key);
    if (key == "io_base") return ParseNumber(e.value, chip.ioBase);
    if (key == "irq") return ParseNumber(e.value, chip.irq);
    if (key == "eeprom") return ParseYesNo(e.value, chip.eeprom);
    if (key == "eeprom_wp") return ParseYesNo(e.value, chip.eepromWp);
    if (key == "flash") return ParseYesNo(e.value, chip.flash);
    if (key == "int_wired") return ParseYesNo(e.value, chip.intWired);
    if (key == "loads_identity") return ParseYesNo(e.value, chip.loadsIdentity);
    if (key == "spi_id") return ParseByteList(e.value, chip.spiId);
    if (key == "header_vendor") return ParseField(e.value, 0xFFFF, chip.headerVendor);
    if (key == "header_bar0") return ParseField(e.value, 0xFFFFFFFF, chip.headerBar0);
    if (key == "header_int_line") return ParseField(e.value, 0xFF, chip.headerIntLine);
    return false;
}

}  // namespace

BoardConfig BuiltInBoard() {
    BoardConfig board;
    for (unsigned n = 0; n < kMaxChips; ++n) {
        board.chips[n].ioBase = 0xd000 + n * 0x100;
        board.chips[n].irq = 5 + n;
    }
    board.chips[0].present = true;
    return board;
}

BoardConfig ParseBoard(const std::string& text, const std::string& baseDir, std::vector<std::string>& notes) {
    BoardConfig board = BuiltInBoard();
    std::vector<std::string> problems;
    for (const IniEntry& e : ParseIni(text, problems)) {
        std::string where = "line " + std::to_string(e.line) + ": ";
        unsigned chip;
        bool ok;
        if (e.section == "board") {
            ok = ApplyBoardKey(board, e, baseDir);
        } else if (ChipSection(e.section, chip)) {
            ok = ApplyChipKey(board.chips[chip], e);
        } else if (e.section == "faults") {
            std::string function = LibraryFunctionNamed(e.key);
            if (function.empty()) {
                notes.push_back(where + "[faults] names no library function: " + e.key);
                continue;
            }
            ok = board.faults.Add(function, e.value);
        } else {
            notes.push_back(where + "unknown section [" + e.section + "]");
            continue;
        }
        if (!ok) notes.push_back(where + "ignored [" + e.section + "] " + e.key + " = " + e.value);
    }
    for (const std::string& p : problems) notes.push_back(p);
    return board;
}

BoardConfig LoadBoard(std::vector<std::string>& notes) {
    std::string path;
    DWORD size = GetEnvironmentVariableA("QZ573SIM_BOARD", nullptr, 0);
    // With no buffer the call returns the size including the terminating null: 0 when unset, 1
    // when empty, so above 1 there is a path. The second call returns the length without the null,
    // and the resize trims it: 6, then 5 for "b.ini".
    if (size > 1) {
        path.resize(size);
        path.resize(GetEnvironmentVariableA("QZ573SIM_BOARD", &path[0], size));
    } else {
        std::string beside = JoinPath(ModuleDirectory(), "QZ573SIM.INI");
        if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) path = beside;
    }
    if (path.empty()) return BuiltInBoard();

    std::string text;
    // A file named by the variable that cannot be read does not fall back to the one beside the
    // DLL.
    if (ReadWholeFile(path, text) != ReadResult::Ok) {
        notes.push_back("cannot read the board file " + path + "; using the built-in board");
        return BuiltInBoard();
    }
    std::vector<std::string> fileNotes;
    BoardConfig board = ParseBoard(text, DirectoryOf(path), fileNotes);
    for (const std::string& n : fileNotes) notes.push_back(path + ": " + n);
    board.source = path;
    return board;
}

}  // namespace qz573sim
