// Profile files (".pro"): the whole configuration as an XML document.
//
// saveProfile writes UTF-8 without a byte-order mark, CR LF after every
// line, no indentation. It writes to a temporary file beside the target and
// renames it over the target only once it is completely written and flushed,
// so a failed save leaves the previous file as it was.
//
// loadProfile reads a profile in any encoding the file layer recognises.
// It replaces the configuration whole; entries the file does not supply get
// the values after "Clear". Elements outside the model (key numbers outside
// 1..84, levels other than 0 and 1, item indexes outside 0..65535) are
// skipped. A file that cannot be read, or that is not a profile at all (no
// "TR60" root), leaves the configuration exactly as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tr60 {

// Limits of what a load takes from a file.
// Item indexes ("x" "ID") outside 0..kProfileMaxItemIndex are skipped.
inline constexpr long kProfileMaxItemIndex = 65535;
// Lists nested deeper than this are not read (the program's own nest two
// deep); it keeps a crafted file from exhausting the stack.
inline constexpr int kProfileMaxListDepth = 8;
// Items a whole profile may create, gaps included: about four times the
// largest profile the program can produce (168 lists of 1599 items). A file
// asking for more is refused.
inline constexpr std::size_t kProfileMaxItems = std::size_t{1} << 20;

class ConfigContext;
class XmlDocument;

// Both give true on success; on false `reason` says why.
bool saveProfile(const ConfigContext& config, const std::string& path, std::string& reason);
bool loadProfile(ConfigContext& config, const std::string& path, std::string& reason);

// The same load from a file's bytes already in memory.
bool loadProfileBytes(ConfigContext& config, std::string_view bytes, std::string& reason);

// The document saveProfile writes (exposed for tools and benchmarks).
void buildProfileDocument(const ConfigContext& config, XmlDocument& document);
// The configuration a parsed document holds, applied to `config` only when
// the document is a profile. False with a reason otherwise.
bool applyProfileDocument(ConfigContext& config, XmlDocument& document, std::string& reason);

} // namespace tr60
