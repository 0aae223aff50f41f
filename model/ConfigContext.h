// ConfigContext: the program's whole configuration and its device.
//
// One object lives for the whole run, reached through tr60::config(); the
// class itself can be built freely (tests make fresh ones). It holds the
// interface language, the catalogue tables, the state of the windows, the
// device, and the configuration itself as one value (Configuration): the
// three predefined lists, the backlight colours, and for every key number
// 0..84 and level 0/1 a cell of mode, code and list (index key * 2 + level;
// row 0 belongs to no key). What a profile saves and loads, what the change
// tracker compares and what "Clear" resets is that value.
//
// Nothing here is locked. A device job's worker uses the device and reads
// the configuration while the user-interface thread may paint from it, but
// writes nothing a window shows: a read job's results come back in its
// outcome and are taken over by the thread that owns the configuration
// (DeviceJobs.h). The job slot keeps workers from overlapping, and edits
// wait until no worker runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/Catalogues.h"
#include "catalog/Layout.h"
#include "device/TR60HWI.h"
#include "model/ActionList.h"
#include "model/BacklightColourTable.h"
#include "model/ModelResult.h"
#include "platform/Bilingual.h"
#include "platform/WindowHandle.h"

namespace tr60 {

inline constexpr int kLevelCount = 2;
inline constexpr int kCellCount = kKeyRows * kLevelCount; // 170

// The language tags of platform/Bilingual.h, as the strings `language` holds.
inline constexpr const char* kLanguageChinese = kLanguageChineseTag.data();
inline constexpr const char* kLanguageEnglish = kLanguageEnglishTag.data();

// One cell as the keyboard's definition gives it: the mode, and the code and
// list where the definition names them (elsewhere the cell keeps its own).
struct ReadKeyCell {
    std::int32_t mode = 0;
    std::optional<std::int32_t> code;
    std::optional<ActionList> list;
};

// The three libraries of predefined lists the key settings editor offers.
struct ActionLibraries {
    ActionList predefinedMacros;
    ActionList predefinedCombos;
    ActionList predefinedEmus;

    friend bool operator==(const ActionLibraries&, const ActionLibraries&) = default;
};

// What every key does on both layers: for each cell (index key * 2 + level)
// a mode, a code and a list.
struct KeyAssignments {
    std::array<std::int32_t, kCellCount> mode{};
    std::array<std::int32_t, kCellCount> code{}; // "HWCode" in profiles
    std::array<ActionList, kCellCount> list;

    friend bool operator==(const KeyAssignments&, const KeyAssignments&) = default;
};

// The configuration a user keeps: in a profile (all of it), on the keyboard
// (the keys and the colours, each written on its own).
struct Configuration {
    ActionLibraries libraries;
    BacklightColourTable colours;
    KeyAssignments keys;

    // The state after "Clear": empty libraries (view sizes 9, 6, 9), all keys
    // dark, every cell mode 0 with code = key number and an empty list that
    // keeps the view size it has here.
    Configuration cleared() const;

    friend bool operator==(const Configuration&, const Configuration&) = default;
};

class ConfigContext {
public:
    ConfigContext();
    ~ConfigContext();
    ConfigContext(const ConfigContext&) = delete;
    ConfigContext& operator=(const ConfigContext&) = delete;

    std::string language; // "zh-CN" or "en-US"; empty until set-up
    Catalogues catalogues;
    int currentKey = 0;   // key being edited in the key settings dialog
    int currentLevel = 0; // layer shown and edited

    Configuration configuration;

    // The parts of the configuration under the names every window uses.
    ActionList& predefinedMacros = configuration.libraries.predefinedMacros;
    ActionList& predefinedCombos = configuration.libraries.predefinedCombos;
    ActionList& predefinedEmus = configuration.libraries.predefinedEmus;
    BacklightColourTable& colours = configuration.colours;
    std::array<std::int32_t, kCellCount>& mode = configuration.keys.mode;
    std::array<std::int32_t, kCellCount>& code = configuration.keys.code;
    std::array<ActionList, kCellCount>& list = configuration.keys.list;

    // Keys selected in the multi-key colour dialog, indexed 0..84.
    std::array<bool, kKeyRows> multiKeySelection{};

    CTR51HWI device;
    std::string firmwarePath;
    WindowHandle progressWindow;

    // Index of a cell; key 0..84, level 0..1.
    static constexpr int cell(int key, int level) { return key * kLevelCount + level; }
    static constexpr bool isCell(int key, int level)
    {
        return key >= 0 && key < kKeyRows && level >= 0 && level < kLevelCount;
    }
    std::int32_t& modeAt(int key, int level) { return mode[static_cast<std::size_t>(cell(key, level))]; }
    std::int32_t& codeAt(int key, int level) { return code[static_cast<std::size_t>(cell(key, level))]; }
    ActionList& listAt(int key, int level) { return list[static_cast<std::size_t>(cell(key, level))]; }
    std::int32_t modeAt(int key, int level) const { return mode[static_cast<std::size_t>(cell(key, level))]; }
    std::int32_t codeAt(int key, int level) const { return code[static_cast<std::size_t>(cell(key, level))]; }
    const ActionList& listAt(int key, int level) const
    {
        return list[static_cast<std::size_t>(cell(key, level))];
    }

    // Fills the catalogue tables and mode names, then sets the language to
    // "zh-CN". Gives true.
    bool setUpCatalogues();

    // configuration = configuration.cleared(); leaves language, currentKey
    // and currentLevel alone.
    void reset();

    // The one-line summary of a cell (empty for mode 0 and unknown modes).
    std::string describe(int key, int level) const;

    // The name of a mode in the current language ("" outside 0..8).
    std::string_view modeName(int modeValue) const;

    // Device translation. Each gives whether the device transfer succeeded,
    // or why not; the configuration is left as it is.
    //
    // writeKeys first checks that the keyboard can store every assigned
    // cell (keysWritable): a cell it cannot carry stops the write before
    // anything is sent.
    ModelResult writeKeys(WindowHandle window);
    ModelResult writeColours();

    // Whether the keyboard's key image can carry the assigned cell (key,
    // level): a play mode outside 0..2, a combination of more than 58 keys,
    // an emulation of more than 56, macro data beyond 65535 bytes, or a
    // number beyond its field in the key record (a code or cycles above 255,
    // a delay above 65535, a negative one), a key of a combination,
    // emulation or macro that has no action code (a media key, F13), or a
    // macro whose steps and delays do not alternate as its delay style has
    // them, cannot.
    // The failure names the key, its layer and what in it is wrong.
    ModelResult cellWritable(int key, int level) const;
    // The first assigned cell the keyboard cannot carry, key by key.
    ModelResult keysWritable() const;

    // The reads, so that the read job takes keys and colours over together
    // or not at all. fetchKeys gives every cell (index cell(key, level)) as
    // the keyboard holds it, fetchColours the light image; neither touches
    // the configuration. takeKeys puts the cells of a fetchKeys in (cells of
    // any other count change nothing).
    ModelResult fetchKeys(WindowHandle window, std::vector<ReadKeyCell>& cells);
    ModelResult fetchColours(std::array<int, kLightReadBufferSize>& image);
    void takeKeys(std::vector<ReadKeyCell> cells);

    // The action code of an item text: a delay item gives its number, a
    // name (optionally followed by " UP" or " Down") its code, else 0.
    // `named`, when given, tells whether the text named a key (which may
    // have no code).
    int textToCode(std::string_view text, bool* named = nullptr) const;
};

// The program-wide configuration.
ConfigContext& config();

// The catalogue set-up on the program-wide configuration.
bool setUpCatalogues();

// The first item of a macro out of the order the key record holds a macro
// in (with recorded delays step, delay, ..., step; with automatic delay
// steps alone), and what is wrong with it; nothing for a macro in order.
// cellWritable refuses a macro with one.
struct MacroItemOutOfPlace {
    std::size_t index;
    Bilingual fault; // "stands where a delay belongs", ...
};
[[nodiscard]] std::optional<MacroItemOutOfPlace> macroItemOutOfPlace(const ActionList& macro);

} // namespace tr60
