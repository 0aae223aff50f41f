#include "profile/XmlEntities.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tr60::xml {

namespace {

struct NamedEntity {
    std::string_view name;
    std::uint32_t codePoint;
};

// HTML 4.01: the Latin-1 set, the symbols and Greek letters, the special
// characters; and "apos" from XML.
constexpr NamedEntity kEntities[] = {
    {"nbsp", 160},     {"iexcl", 161},   {"cent", 162},    {"pound", 163},    {"curren", 164},
    {"yen", 165},      {"brvbar", 166},  {"sect", 167},    {"uml", 168},      {"copy", 169},
    {"ordf", 170},     {"laquo", 171},   {"not", 172},     {"shy", 173},      {"reg", 174},
    {"macr", 175},     {"deg", 176},     {"plusmn", 177},  {"sup2", 178},     {"sup3", 179},
    {"acute", 180},    {"micro", 181},   {"para", 182},    {"middot", 183},   {"cedil", 184},
    {"sup1", 185},     {"ordm", 186},    {"raquo", 187},   {"frac14", 188},   {"frac12", 189},
    {"frac34", 190},   {"iquest", 191},  {"Agrave", 192},  {"Aacute", 193},   {"Acirc", 194},
    {"Atilde", 195},   {"Auml", 196},    {"Aring", 197},   {"AElig", 198},    {"Ccedil", 199},
    {"Egrave", 200},   {"Eacute", 201},  {"Ecirc", 202},   {"Euml", 203},     {"Igrave", 204},
    {"Iacute", 205},   {"Icirc", 206},   {"Iuml", 207},    {"ETH", 208},      {"Ntilde", 209},
    {"Ograve", 210},   {"Oacute", 211},  {"Ocirc", 212},   {"Otilde", 213},   {"Ouml", 214},
    {"times", 215},    {"Oslash", 216},  {"Ugrave", 217},  {"Uacute", 218},   {"Ucirc", 219},
    {"Uuml", 220},     {"Yacute", 221},  {"THORN", 222},   {"szlig", 223},    {"agrave", 224},
    {"aacute", 225},   {"acirc", 226},   {"atilde", 227},  {"auml", 228},     {"aring", 229},
    {"aelig", 230},    {"ccedil", 231},  {"egrave", 232},  {"eacute", 233},   {"ecirc", 234},
    {"euml", 235},     {"igrave", 236},  {"iacute", 237},  {"icirc", 238},    {"iuml", 239},
    {"eth", 240},      {"ntilde", 241},  {"ograve", 242},  {"oacute", 243},   {"ocirc", 244},
    {"otilde", 245},   {"ouml", 246},    {"divide", 247},  {"oslash", 248},   {"ugrave", 249},
    {"uacute", 250},   {"ucirc", 251},   {"uuml", 252},    {"yacute", 253},   {"thorn", 254},
    {"yuml", 255},

    {"fnof", 402},     {"Alpha", 913},   {"Beta", 914},    {"Gamma", 915},    {"Delta", 916},
    {"Epsilon", 917},  {"Zeta", 918},    {"Eta", 919},     {"Theta", 920},    {"Iota", 921},
    {"Kappa", 922},    {"Lambda", 923},  {"Mu", 924},      {"Nu", 925},       {"Xi", 926},
    {"Omicron", 927},  {"Pi", 928},      {"Rho", 929},     {"Sigma", 931},    {"Tau", 932},
    {"Upsilon", 933},  {"Phi", 934},     {"Chi", 935},     {"Psi", 936},      {"Omega", 937},
    {"alpha", 945},    {"beta", 946},    {"gamma", 947},   {"delta", 948},    {"epsilon", 949},
    {"zeta", 950},     {"eta", 951},     {"theta", 952},   {"iota", 953},     {"kappa", 954},
    {"lambda", 955},   {"mu", 956},      {"nu", 957},      {"xi", 958},       {"omicron", 959},
    {"pi", 960},       {"rho", 961},     {"sigmaf", 962},  {"sigma", 963},    {"tau", 964},
    {"upsilon", 965},  {"phi", 966},     {"chi", 967},     {"psi", 968},      {"omega", 969},
    {"thetasym", 977}, {"upsih", 978},   {"piv", 982},     {"bull", 8226},    {"hellip", 8230},
    {"prime", 8242},   {"Prime", 8243},  {"oline", 8254},  {"frasl", 8260},   {"weierp", 8472},
    {"image", 8465},   {"real", 8476},   {"trade", 8482},  {"alefsym", 8501}, {"larr", 8592},
    {"uarr", 8593},    {"rarr", 8594},   {"darr", 8595},   {"harr", 8596},    {"crarr", 8629},
    {"lArr", 8656},    {"uArr", 8657},   {"rArr", 8658},   {"dArr", 8659},    {"hArr", 8660},
    {"forall", 8704},  {"part", 8706},   {"exist", 8707},  {"empty", 8709},   {"nabla", 8711},
    {"isin", 8712},    {"notin", 8713},  {"ni", 8715},     {"prod", 8719},    {"sum", 8721},
    {"minus", 8722},   {"lowast", 8727}, {"radic", 8730},  {"prop", 8733},    {"infin", 8734},
    {"ang", 8736},     {"and", 8743},    {"or", 8744},     {"cap", 8745},     {"cup", 8746},
    {"int", 8747},     {"there4", 8756}, {"sim", 8764},    {"cong", 8773},    {"asymp", 8776},
    {"ne", 8800},      {"equiv", 8801},  {"le", 8804},     {"ge", 8805},      {"sub", 8834},
    {"sup", 8835},     {"nsub", 8836},   {"sube", 8838},   {"supe", 8839},    {"oplus", 8853},
    {"otimes", 8855},  {"perp", 8869},   {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},
    {"lfloor", 8970},  {"rfloor", 8971}, {"lang", 9001},   {"rang", 9002},    {"loz", 9674},
    {"spades", 9824},  {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830},

    {"quot", 34},      {"amp", 38},      {"lt", 60},       {"gt", 62},        {"OElig", 338},
    {"oelig", 339},    {"Scaron", 352},  {"scaron", 353},  {"Yuml", 376},     {"circ", 710},
    {"tilde", 732},    {"ensp", 8194},   {"emsp", 8195},   {"thinsp", 8201},  {"zwnj", 8204},
    {"zwj", 8205},     {"lrm", 8206},    {"rlm", 8207},    {"ndash", 8211},   {"mdash", 8212},
    {"lsquo", 8216},   {"rsquo", 8217},  {"sbquo", 8218},  {"ldquo", 8220},   {"rdquo", 8221},
    {"bdquo", 8222},   {"dagger", 8224}, {"Dagger", 8225}, {"permil", 8240},  {"lsaquo", 8249},
    {"rsaquo", 8250},  {"euro", 8364},

    {"apos", 39},
};

constexpr std::size_t kEntityCount = std::size(kEntities);

// The table sorted by name once, for binary search.
const std::array<NamedEntity, kEntityCount>& sortedEntities()
{
    static const std::array<NamedEntity, kEntityCount> sorted = [] {
        std::array<NamedEntity, kEntityCount> table{};
        std::copy(std::begin(kEntities), std::end(kEntities), table.begin());
        std::sort(table.begin(), table.end(),
                  [](const NamedEntity& a, const NamedEntity& b) { return a.name < b.name; });
        return table;
    }();
    return sorted;
}

constexpr std::size_t kMaxReferenceLength = 9; // characters between "&" and ";"

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The code point of a numeric reference body ("#65", "#x41"), 0 when malformed.
std::uint32_t numericReference(std::u16string_view body)
{
    std::uint32_t value = 0;
    if (body.size() >= 2 && (body[1] == u'x' || body[1] == u'X')) {
        if (body.size() == 2)
            return 0;
        for (char16_t c : body.substr(2)) {
            const int digit = hexValue(c);
            if (digit < 0)
                return 0;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
    } else {
        if (body.size() == 1)
            return 0;
        for (char16_t c : body.substr(1)) {
            if (c < u'0' || c > u'9')
                return 0;
            value = value * 10 + static_cast<std::uint32_t>(c - u'0');
        }
    }
    // At most 8 digits, so no overflow of 32 bits.
    return value <= 0x10FFFF ? value : 0;
}

void appendCodePoint(std::u16string& out, std::uint32_t codePoint)
{
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(codePoint));
    }
}

} // namespace

std::uint32_t namedEntity(std::u16string_view name)
{
    // The five of XML first: they are nearly all a profile holds.
    if (name == u"lt")
        return '<';
    if (name == u"gt")
        return '>';
    if (name == u"amp")
        return '&';
    if (name == u"quot")
        return '"';
    if (name == u"apos")
        return '\'';
    if (name.empty() || name.size() > kMaxReferenceLength)
        return 0;
    char narrow[kMaxReferenceLength];
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] >= 128)
            return 0;
        narrow[i] = static_cast<char>(name[i]);
    }
    const std::string_view key(narrow, name.size());
    const auto& table = sortedEntities();
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const NamedEntity& e, std::string_view k) { return e.name < k; });
    return found != table.end() && found->name == key ? found->codePoint : 0;
}

std::size_t namedEntityCount()
{
    return kEntityCount;
}

namespace {

// The character of the reference that starts with the "&" at `amp`: up to
// 9 characters below 128 up to a ";". 0 when there is none (the "&" then
// stays an ordinary character); otherwise `end` is the index after the ";".
std::uint32_t referenceAt(std::u16string_view raw, std::size_t amp, std::size_t& end)
{
    for (std::size_t k = amp + 1; k < raw.size() && k <= amp + 1 + kMaxReferenceLength; ++k) {
        if (raw[k] == u';') {
            if (k == amp + 1)
                return 0;
            const std::u16string_view body = raw.substr(amp + 1, k - amp - 1);
            end = k + 1;
            return body[0] == u'#' ? numericReference(body) : namedEntity(body);
        }
        if (raw[k] >= 128)
            return 0;
    }
    return 0;
}

} // namespace

void appendDecoded(std::u16string& out, std::u16string_view raw)
{
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t amp = raw.find(u'&', i);
        if (amp == std::u16string_view::npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, amp - i));
        std::size_t end = 0;
        const std::uint32_t codePoint = referenceAt(raw, amp, end);
        if (codePoint == 0) {
            out.push_back(u'&');
            i = amp + 1;
            continue;
        }
        appendCodePoint(out, codePoint);
        i = end;
    }
}

bool appendDecodedAscii(std::string& out, std::u16string_view raw)
{
    std::size_t i = 0;
    while (i < raw.size()) {
        const char16_t c = raw[i];
        if (c >= 128)
            return false;
        if (c != u'&') {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t end = 0;
        const std::uint32_t codePoint = referenceAt(raw, i, end);
        if (codePoint == 0) {
            out.push_back('&');
            ++i;
            continue;
        }
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            return false;
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        i = end;
    }
    return true;
}

} // namespace tr60::xml
