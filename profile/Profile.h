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

#include <string>
#include <string_view>

namespace tr60 {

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

}  // namespace tr60
