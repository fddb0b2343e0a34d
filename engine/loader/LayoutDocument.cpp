// Reading and checking layout files: every property's type and range, before any node is built.
#include "engine/loader/LayoutDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDocument.h"

namespace anvil {
namespace {

using Json = nlohmann::json;

// Turns the text of a layout file into a checked LayoutDocument, or into one error message with
// the place where reading stopped. parseLayout hands the JSON to a Parser, which walks the node
// tree recursively and looks up a node's properties in a table that pairs a kind mask with a
// reader function. The readers share one convention: they return false on a misfit and describe in
// `expected` what would have fit, and the Parser turns that into the message. The first error ends
// the parse, while unknown or inapplicable entries become warnings and are skipped. A node's kind
// is read ahead of its properties, because the kind decides which of them apply.
constexpr int kMaxDepth = 64;

// Gives a kind its own bit, so a set of kinds fits in one unsigned and membership is a single AND.
constexpr unsigned bit(NodeKind kind) { return 1u << static_cast<unsigned>(kind); }
// The ten low bits, for the ten entries of kKinds. A kind whose enumerator value is 10 or more
// would fall outside this mask, and even "name" or "position" would then be ignored on it with a
// warning.
constexpr unsigned kAnyKind = 0x3FFu;
// The masks may overlap. Text is in both kWidgets and kTextKinds, so it takes touch properties as
// well as text ones, while Label is in kTextKinds alone and gets a warning for "touchEnabled".
constexpr unsigned kWidgets = bit(NodeKind::Text) | bit(NodeKind::Button) | bit(NodeKind::ImageView) |
                              bit(NodeKind::Layout) | bit(NodeKind::ListView) | bit(NodeKind::ScrollView) |
                              bit(NodeKind::LoadingBar);
// Button is left out because it has its own "normal", "pressed" and "disabled" pictures in place
// of "texture".
constexpr unsigned kPictureKinds = bit(NodeKind::Sprite) | bit(NodeKind::ImageView) | bit(NodeKind::LoadingBar);
constexpr unsigned kTextKinds = bit(NodeKind::Label) | bit(NodeKind::Text);
constexpr unsigned kLayoutKinds = bit(NodeKind::Layout) | bit(NodeKind::ListView) | bit(NodeKind::ScrollView);
constexpr unsigned kScrollKinds = bit(NodeKind::ListView) | bit(NodeKind::ScrollView);

// Used in both directions: parseKind looks up a kind by name, and nodeKindName looks up a name by
// kind. The views must cover whole string literals, because nodeKindName hands out their data() as
// a C string.
constexpr std::array<std::pair<std::string_view, NodeKind>, 10> kKinds{{
    {"Node", NodeKind::Node},
    {"Sprite", NodeKind::Sprite},
    {"Label", NodeKind::Label},
    {"Text", NodeKind::Text},
    {"Button", NodeKind::Button},
    {"ImageView", NodeKind::ImageView},
    {"Layout", NodeKind::Layout},
    {"ListView", NodeKind::ListView},
    {"ScrollView", NodeKind::ScrollView},
    {"LoadingBar", NodeKind::LoadingBar},
}};

/// How a value looks, for "must be ..., not ..." messages.
std::string describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
        std::string text = value.get<std::string>();
        // Keeps a long text from swamping the message. The limit counts bytes: 24 are shown whole,
        // and from 25 on the first 24 are followed by "...".
        if (text.size() > 24) text = text.substr(0, 24) + "...";
        return "the text \"" + text + "\"";
    }
    case Json::value_t::array: return "an array of " + std::to_string(value.size());
    case Json::value_t::object: return "an object";
    default: return "the number " + value.dump();
    }
}

// ----- Value readers: each returns false when the value does not fit, and `expected` says what would. -----

bool readNumber(const Json& v, float& out, std::string& expected)
{
    // Set before the checks, so it is filled in on success too; callers read it after a failure.
    expected = "a number";
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The finiteness test is needed beside the range test, since a comparison with NaN is false
    // and would let it through. Within the 1e9 limit the conversion to float can't overflow,
    // though it may round: 16777217 becomes 16777216.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

// Narrows readNumber and replaces its wording. For -2 the number has already been written to `out`
// when the sign test fails, so `out` has no meaning after a false return.
bool readNonNegative(const Json& v, float& out, std::string& expected)
{
    if (!readNumber(v, out, expected) || out < 0.0f) {
        expected = "a number of 0 or more";
        return false;
    }
    return true;
}

bool readPositive(const Json& v, float& out, std::string& expected)
{
    // The test is made on the float, not on the double from the file. A value such as 1e-50 rounds
    // to 0 as a float and is refused, so a caller can rely on a result above zero.
    if (!readNumber(v, out, expected) || out <= 0.0f) {
        expected = "a number above 0";
        return false;
    }
    return true;
}

bool readInt(const Json& v, int& out, std::string& expected)
{
    expected = "a whole number";
    // Goes by how the number is written: 3 is an integer to the JSON library, but 3.0 is a
    // floating-point value and is refused.
    if (!v.is_number_integer()) return false;
    // Must come before the signed read. 18446744073709551615 would turn into -1 as a long long and
    // then pass the range test below.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > 1'000'000'000ULL) return false;
    const auto n = v.get<long long>();
    if (n < -1'000'000'000LL || n > 1'000'000'000LL) return false;
    out = static_cast<int>(n);
    return true;
}

bool readByte(const Json& v, std::uint8_t& out, std::string& expected)
{
    int n = 0;
    // Widens to int first and checks the range there, so 256 is refused and not wrapped to 0 by
    // the cast.
    if (!readInt(v, n, expected) || n < 0 || n > 255) {
        expected = "a whole number from 0 to 255";
        return false;
    }
    out = static_cast<std::uint8_t>(n);
    return true;
}

bool readBool(const Json& v, bool& out, std::string& expected)
{
    expected = "true or false";
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool readString(const Json& v, std::string& out, std::string& expected)
{
    expected = "a text";
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Takes exactly two numbers. If the second is bad, `x` has already been written, so callers must
// drop both on failure.
bool readPair(const Json& v, float& x, float& y, std::string& expected)
{
    expected = "an array of 2 numbers";
    // Collects the wording of the inner reads, which would otherwise replace "an array of 2
    // numbers" with plain "a number".
    std::string unused;
    return v.is_array() && v.size() == 2 && readNumber(v[0], x, unused) && readNumber(v[1], y, unused);
}

bool readVec2(const Json& v, Vec2& out, std::string& expected) { return readPair(v, out.x, out.y, expected); }

bool readSize(const Json& v, Size& out, std::string& expected)
{
    // The sign tests run after both numbers were read, as || stops at a failed readPair. Zero is a
    // valid width or height.
    if (!readPair(v, out.width, out.height, expected) || out.width < 0.0f || out.height < 0.0f) {
        expected = "an array of 2 numbers of 0 or more";
        return false;
    }
    return true;
}

/// [x, y] where either may be null: that axis is not a percentage.
bool readPercentPair(const Json& v, std::optional<float>& x, std::optional<float>& y, bool nonNegative,
                     std::string& expected)
{
    expected = nonNegative ? "an array of 2 fractions of 0 or more (or null)" : "an array of 2 fractions (or null)";
    if (!v.is_array() || v.size() != 2) return false;
    std::array<std::optional<float>*, 2> axes{&x, &y};
    for (std::size_t i = 0; i < 2; ++i) {
        // A null leaves that axis's optional as it was: [0.5, null] sets x to 0.5 and doesn't
        // touch y.
        if (v[i].is_null()) continue;
        float value = 0.0f;
        std::string unused;
        // Fractions above 1 are accepted; beyond readNumber's own limits, the one bound here is
        // the optional lower one at zero.
        if (!readNumber(v[i], value, unused) || (nonNegative && value < 0.0f)) return false;
        *axes[i] = value;
    }
    return true;
}

// Shared by both colour readers, which differ in the number of channels they allow. `out` may be
// partly overwritten on failure, so the callers pass a local array and copy it after success.
bool readColorChannels(const Json& v, std::size_t minCount, std::size_t maxCount, std::array<std::uint8_t, 4>& out)
{
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    // Presets the channels to 255, which makes the alpha opaque when it is left out: [10, 20, 30]
    // gives 10, 20, 30, 255.
    out = {255, 255, 255, 255};
    std::string unused;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!readByte(v[i], out[i], unused)) return false;
    return true;
}

bool readColor3(const Json& v, Color3B& out, std::string& expected)
{
    expected = "an array of 3 whole numbers from 0 to 255";
    std::array<std::uint8_t, 4> c{};
    if (!readColorChannels(v, 3, 3, c)) return false;
    out = Color3B{c[0], c[1], c[2]};
    return true;
}

bool readColor4(const Json& v, Color4B& out, std::string& expected)
{
    expected = "an array of 3 or 4 whole numbers from 0 to 255";
    std::array<std::uint8_t, 4> c{};
    if (!readColorChannels(v, 3, 4, c)) return false;
    out = Color4B{c[0], c[1], c[2], c[3]};
    return true;
}

/// One of a few words.
template <class T, std::size_t N>
bool readChoice(const Json& v, const std::array<std::pair<std::string_view, T>, N>& choices, T& out,
                std::string& expected)
{
    // The match is exact and case-sensitive. A value that isn't a string skips the search and gets
    // the same list of choices as an unknown word does.
    if (v.is_string()) {
        const std::string& word = v.get_ref<const std::string&>();
        for (const auto& [name, value] : choices) {
            if (name == word) {
                out = value;
                return true;
            }
        }
    }
    // Built when nothing matched, so `expected` stays unchanged on success. The result reads like:
    // one of "left", "center", "right".
    expected = "one of";
    for (std::size_t i = 0; i < N; ++i) expected += (i == 0 ? " \"" : ", \"") + std::string(choices[i].first) + "\"";
    return false;
}

// Adapts a plain reader to an optional field. The value is read into a local first, so a failed
// read leaves the field untouched, and an unset field means the file didn't give that property.
template <class T, class Reader>
bool into(std::optional<T>& field, const Json& v, std::string& expected, Reader reader)
{
    T value{};
    if (!reader(v, value, expected)) return false;
    field = std::move(value);
    return true;
}

// ----- Node properties -----

using PropertyReader = bool (*)(const Json& value, NodeSpec& spec, std::string& expected);

// A row of the property table: the kinds it applies to, as a mask of bit() values, and the
// function that checks the value and stores it in the NodeSpec. The reader is a plain function
// pointer, so the lambdas in the table can't capture anything.
struct Property {
    unsigned kinds;
    PropertyReader read;
};

// Accepts true or an object, and starts from a default ShadowSpec, so true and {} give the same
// shadow and an object overrides just the entries it names. false is refused; a text without a
// shadow leaves the property out.
bool readShadow(const Json& v, ShadowSpec& out, std::string& expected)
{
    expected = "true or an object with \"color\", \"offset\" and \"blur\"";
    out = ShadowSpec{};
    if (v.is_boolean()) return v.get<bool>();
    if (!v.is_object()) return false;
    std::string unused;
    for (const auto& [key, value] : v.items()) {
        // An unknown key leaves this false and fails the whole shadow. This is stricter than for a
        // node, where an unknown property is a warning.
        bool ok = false;
        if (key == "color") ok = readColor4(value, out.color, unused);
        else if (key == "offset") ok = readPair(value, out.offset.width, out.offset.height, unused);
        else if (key == "blur") ok = readInt(value, out.blur, unused) && out.blur >= 0;
        if (!ok) return false;
    }
    return true;
}

// Maps a property name to its kinds and reader. A new property needs a row here and a field in
// NodeSpec; parseNode picks it up without further change, but "kind", "children", "customClass",
// "reader" and "file" are handled there before the lookup.
const std::unordered_map<std::string_view, Property>& nodeProperties()
{
    using K = NodeKind;
    // Built once, on the first call, and then shared. The keys are views of string literals, so
    // they stay valid for the life of the program; a key taken from a temporary string would
    // dangle.
    static const std::unordered_map<std::string_view, Property> properties{
        {"name", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.name, v, e, readString); }}},
        {"tag", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.tag, v, e, readInt); }}},
        {"z", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.z, v, e, readInt); }}},
        {"position",
         {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.position, v, e, readVec2); }}},
        {"percentPosition",
         {kAnyKind,
          [](const Json& v, NodeSpec& s, std::string& e) {
              // Passes false for nonNegative: a position may be a negative fraction, unlike
              // percentSize below.
              return readPercentPair(v, s.percent.positionX, s.percent.positionY, false, e);
          }}},
        {"anchor", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.anchor, v, e, readVec2); }}},
        {"scale",
         {kAnyKind,
          [](const Json& v, NodeSpec& s, std::string& e) {
              float uniform = 1.0f;
              // The short form: 1.5 means (1.5, 1.5). A number beyond readNumber's limit falls
              // through to readVec2, which refuses it because it isn't an array.
              if (v.is_number() && readNumber(v, uniform, e)) {
                  s.scale = Vec2(uniform, uniform);
                  return true;
              }
              const bool ok = into(s.scale, v, e, readVec2);
              // Replaces readVec2's wording, which mentions just the array form. Setting it after
              // a success does no harm, as the text is read after a failure.
              e = "a number or an array of 2 numbers";
              return ok;
          }}},
        {"rotation",
         {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.rotation, v, e, readNumber); }}},
        {"visible", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.visible, v, e, readBool); }}},
        {"size", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.size, v, e, readSize); }}},
        {"percentSize",
         {kAnyKind,
          [](const Json& v, NodeSpec& s, std::string& e) {
              return readPercentPair(v, s.percent.sizeX, s.percent.sizeY, true, e);
          }}},
        {"color", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.color, v, e, readColor3); }}},
        {"opacity", {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.opacity, v, e, readByte); }}},
        {"cascadeOpacity",
         {kAnyKind, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.cascadeOpacity, v, e, readBool); }}},

        {"texture",
         {kPictureKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.texture, v, e, readString); }}},
        {"textureType",
         {kPictureKinds | bit(K::Button) | kLayoutKinds,
          [](const Json& v, NodeSpec& s, std::string& e) {
              static constexpr std::array<std::pair<std::string_view, bool>, 2> kTypes{{{"file", false}, {"frame", true}}};
              // Goes straight into a plain bool without into(), so the NodeSpec doesn't record
              // whether the file gave "textureType", as it would with an optional field.
              return readChoice(v, kTypes, s.framePictures, e);
          }}},
        {"flippedX",
         {bit(K::Sprite), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.flippedX, v, e, readBool); }}},
        {"normal",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.normal, v, e, readString); }}},
        {"pressed",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.pressed, v, e, readString); }}},
        {"disabled",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.disabled, v, e, readString); }}},

        {"text", {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.text, v, e, readString); }}},
        {"font", {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.font, v, e, readString); }}},
        {"fontSize",
         {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.fontSize, v, e, readPositive); }}},
        {"textColor",
         {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.textColor, v, e, readColor4); }}},
        {"textArea",
         {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.textArea, v, e, readSize); }}},
        {"hAlign",
         {kTextKinds,
          [](const Json& v, NodeSpec& s, std::string& e) {
              // Must be static: the inner lambda has no captures, yet passes the array to
              // readChoice by reference. The lambda itself is needed because into() calls a reader
              // with three arguments and readChoice takes four.
              static constexpr std::array<std::pair<std::string_view, TextAlign>, 3> kAligns{
                  {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}}};
              return into(s.hAlign, v, e, [](const Json& j, TextAlign& out, std::string& x) {
                  return readChoice(j, kAligns, out, x);
              });
          }}},
        {"vAlign",
         {kTextKinds,
          [](const Json& v, NodeSpec& s, std::string& e) {
              static constexpr std::array<std::pair<std::string_view, VerticalAlign>, 3> kAligns{
                  {{"top", VerticalAlign::Top}, {"center", VerticalAlign::Center}, {"bottom", VerticalAlign::Bottom}}};
              return into(s.vAlign, v, e, [](const Json& j, VerticalAlign& out, std::string& x) {
                  return readChoice(j, kAligns, out, x);
              });
          }}},
        {"shadow", {kTextKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.shadow, v, e, readShadow); }}},

        {"titleText",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.titleText, v, e, readString); }}},
        {"titleFont",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.titleFont, v, e, readString); }}},
        {"titleFontSize",
         {bit(K::Button),
          [](const Json& v, NodeSpec& s, std::string& e) { return into(s.titleFontSize, v, e, readPositive); }}},
        {"titleColor",
         {bit(K::Button), [](const Json& v, NodeSpec& s, std::string& e) { return into(s.titleColor, v, e, readColor3); }}},

        {"touchEnabled",
         {kWidgets, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.touchEnabled, v, e, readBool); }}},
        {"swallowTouches",
         {kWidgets, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.swallowTouches, v, e, readBool); }}},
        {"enabled", {kWidgets, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.enabled, v, e, readBool); }}},
        {"stretch", {kWidgets, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.stretch, v, e, readBool); }}},

        {"percent",
         {bit(K::LoadingBar),
          [](const Json& v, NodeSpec& s, std::string& e) {
              // The order matters: the dereferences are valid because into() has filled the field
              // by then. A value such as 120 is stored before it is refused, but the refusal ends
              // the whole parse.
              const bool ok = into(s.barPercent, v, e, readNumber) && *s.barPercent >= 0.0f && *s.barPercent <= 100.0f;
              if (!ok) e = "a number from 0 to 100";
              return ok;
          }}},
        {"barDirection",
         {bit(K::LoadingBar),
          [](const Json& v, NodeSpec& s, std::string& e) {
              static constexpr std::array<std::pair<std::string_view, LoadingBar::Direction>, 2> kDirections{
                  {{"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}}};
              return into(s.barDirection, v, e, [](const Json& j, LoadingBar::Direction& out, std::string& x) {
                  return readChoice(j, kDirections, out, x);
              });
          }}},

        {"backgroundType",
         {kLayoutKinds,
          [](const Json& v, NodeSpec& s, std::string& e) {
              using T = Layout::BackGroundColorType;
              static constexpr std::array<std::pair<std::string_view, T>, 3> kTypes{
                  {{"none", T::NONE}, {"solid", T::SOLID}, {"gradient", T::GRADIENT}}};
              return into(s.backgroundType, v, e,
                          [](const Json& j, T& out, std::string& x) { return readChoice(j, kTypes, out, x); });
          }}},
        {"backgroundColor",
         {kLayoutKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.backgroundColor, v, e, readColor3); }}},
        {"backgroundOpacity",
         {kLayoutKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.backgroundOpacity, v, e, readByte); }}},
        {"backgroundImage",
         {kLayoutKinds,
          [](const Json& v, NodeSpec& s, std::string& e) { return into(s.backgroundImage, v, e, readString); }}},
        {"clipping",
         {kLayoutKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.clipping, v, e, readBool); }}},
        {"direction",
         {kScrollKinds,
          [](const Json& v, NodeSpec& s, std::string& e) {
              using D = ScrollView::Direction;
              static constexpr std::array<std::pair<std::string_view, D>, 4> kDirections{
                  {{"vertical", D::VERTICAL}, {"horizontal", D::HORIZONTAL}, {"both", D::BOTH}, {"none", D::NONE}}};
              return into(s.scrollDirection, v, e,
                          [](const Json& j, D& out, std::string& x) { return readChoice(j, kDirections, out, x); });
          }}},
        {"innerSize",
         {kScrollKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.innerSize, v, e, readSize); }}},
        {"scrollBar",
         {kScrollKinds, [](const Json& v, NodeSpec& s, std::string& e) { return into(s.scrollBar, v, e, readBool); }}},
        {"scrollBarOpacity",
         {kScrollKinds,
          [](const Json& v, NodeSpec& s, std::string& e) { return into(s.scrollBarOpacity, v, e, readByte); }}},
        {"itemsMargin",
         {bit(K::ListView),
          [](const Json& v, NodeSpec& s, std::string& e) { return into(s.itemsMargin, v, e, readNonNegative); }}},
        {"gravity",
         {bit(K::ListView),
          [](const Json& v, NodeSpec& s, std::string& e) {
              using G = ListView::Gravity;
              // The file's "center" stands for the horizontal centre; the other gravities that can
              // be written are "left" and "right".
              static constexpr std::array<std::pair<std::string_view, G>, 3> kGravities{
                  {{"left", G::LEFT}, {"right", G::RIGHT}, {"center", G::CENTER_HORIZONTAL}}};
              return into(s.gravity, v, e,
                          [](const Json& j, G& out, std::string& x) { return readChoice(j, kGravities, out, x); });
          }}},
    };
    return properties;
}

// ----- The parser -----

class Parser {
public:
    // Keeps a reference to the caller's result and writes errors and warnings straight into it, so
    // the result must outlive the parser.
    explicit Parser(LayoutParseResult& result) : result_(result) {}

    // Records the error and returns false, so a check can end with `return fail(...)`. It
    // overwrites the previous error, which is why callers must pass the false on and not carry on
    // parsing.
    bool fail(const std::string& where, const std::string& what)
    {
        result_.error = where.empty() ? what : where + ": " + what;
        return false;
    }
    // Adds to a list and lets parsing go on. Warnings collected before a later error stay in the
    // result.
    void warn(const std::string& where, const std::string& what)
    {
        result_.warnings.push_back(where.empty() ? what : where + ": " + what);
    }

    // Builds messages such as: root "title": "fontSize" must be a number above 0, not the number
    // -3.
    bool mistyped(const std::string& where, std::string_view key, const std::string& expected, const Json& value)
    {
        return fail(where, "\"" + std::string(key) + "\" must be " + expected + ", not " + describe(value));
    }

    bool parseDocument(const Json& json, LayoutDocument& doc);

private:
    // `where` is the path of the node without its name, and `depth` is 0 for the root.
    bool parseNode(const Json& json, const std::string& where, NodeSpec& spec, int depth);
    bool parseKind(const Json& json, const std::string& where, NodeSpec& spec);
    bool parseTimeline(const Json& json, TimelineData& data);
    bool parseTrack(const Json& json, const std::string& where, TimelineTrack& track);
    bool parseKey(const Json& json, const std::string& where, TimelineProperty property, TimelineKey& key);

    LayoutParseResult& result_;
    // Counts nodes over the whole recursion, which is why it is a member and not a local of
    // parseNode.
    std::size_t nodeCount_ = 0;
};

bool Parser::parseDocument(const Json& json, LayoutDocument& doc)
{
    if (!json.is_object()) return fail("", "must hold an object with a \"root\" node, not " + describe(json));
    bool hasRoot = false;
    // The JSON library's default object is sorted by key, so entries arrive in alphabetical order
    // and not as written. "root" is therefore parsed before "version" is checked, and an error in
    // the tree is reported first.
    for (const auto& [key, value] : json.items()) {
        if (key == "root") {
            if (!value.is_object()) return mistyped("", key, "an object (the root node)", value);
            if (!parseNode(value, "root", doc.root, 0)) return false;
            hasRoot = true;
        } else if (key == "timeline") {
            if (!value.is_object()) return mistyped("", key, "an object", value);
            auto data = std::make_shared<TimelineData>();
            // Relies on parseLayout having set doc.fileName before the parse starts.
            data->fileName = doc.fileName;
            if (!parseTimeline(value, *data)) return false;
            // Attached after the timeline has parsed in full, so the document doesn't point to a
            // half-read one.
            doc.timeline = std::move(data);
        } else if (key == "version") {
            // The entry is optional, but if present it must be the integer 1; 1.0 is refused
            // because it is stored as a floating-point value.
            if (!value.is_number_integer() || value.get<long long>() != 1)
                return fail("", "\"version\" must be 1, the only version there is, not " + describe(value));
        } else {
            warn("", "unknown entry \"" + key + "\" ignored");
        }
    }
    if (!hasRoot) return fail("", "has no \"root\" node");
    doc.nodeCount = nodeCount_;
    return true;
}

// Looks "kind" up directly and doesn't wait for it in the property loop, where sorted keys would
// bring "anchor" or "color" first, before the kind needed to judge them is known.
bool Parser::parseKind(const Json& json, const std::string& where, NodeSpec& spec)
{
    auto kind = json.find("kind");
    if (kind == json.end()) return fail(where, "has no \"kind\"");
    if (!kind->is_string()) return mistyped(where, "kind", "a text", *kind);
    const std::string name = kind->get<std::string>();
    for (const auto& [kindName, value] : kKinds) {
        if (kindName == name) {
            spec.kind = value;
            return true;
        }
    }
    // Lists the known names from the table itself, so the message follows when a kind is added
    // there.
    std::string known;
    for (const auto& [kindName, value] : kKinds) known += (known.empty() ? "" : ", ") + std::string(kindName);
    return fail(where, "unknown kind \"" + name + "\" (known kinds: " + known + ")");
}

// Fills `spec` in three steps: the place and kind, then the properties, then the children by
// recursion. On failure `spec` is left partly filled and the caller gives up.
bool Parser::parseNode(const Json& json, const std::string& where, NodeSpec& spec, int depth)
{
    // Bounds the recursion, so a deeply nested file ends in an error and not in a stack overflow.
    // With the root at 0, depth 64 is still accepted and 65 is refused.
    if (depth > kMaxDepth) return fail(where, "nodes nest deeper than " + std::to_string(kMaxDepth) + " levels");
    ++nodeCount_;
    spec.where = where;
    // Adds the name before anything else is checked, so that an error about the kind already shows
    // it. A name that isn't a string is skipped here and refused later by its reader in the
    // property table.
    if (auto name = json.find("name"); name != json.end() && name->is_string())
        spec.where += " \"" + name->get<std::string>() + "\"";
    if (!parseKind(json, spec.where, spec)) return false;

    const auto& properties = nodeProperties();
    const Json* children = nullptr;
    std::string expected;
    for (const auto& [key, value] : json.items()) {
        if (key == "kind") continue;
        if (key == "children") {
            if (!value.is_array()) return mistyped(spec.where, key, "an array of nodes", value);
            // Remembered for after the loop, so a mistake in a node's own properties is reported
            // before one in its children.
            children = &value;
            continue;
        }
        // Two spellings of one setting. A file may give both if they agree; an empty name is
        // refused, which lets an empty spec.customClass mean that none has been given yet.
        if (key == "customClass" || key == "reader") {
            std::string className;
            if (!readString(value, className, expected) || className.empty())
                return mistyped(spec.where, key, "the name of a registered reader", value);
            if (!spec.customClass.empty() && spec.customClass != className)
                return fail(spec.where, "\"customClass\" and \"reader\" name different readers");
            spec.customClass = className;
            continue;
        }
        if (key == "file") {
            if (!readString(value, spec.file, expected) || spec.file.empty())
                return mistyped(spec.where, key, "the base name of a layout file", value);
            continue;
        }
        auto property = properties.find(key);
        if (property == properties.end()) {
            warn(spec.where, "unknown property \"" + key + "\" ignored");
            continue;
        }
        // Checked before the value is read, so "fontSize" on a Sprite gives a warning even if its
        // value is of the wrong type.
        if ((property->second.kinds & bit(spec.kind)) == 0) {
            warn(spec.where, "\"" + key + "\" does not apply to a " + nodeKindName(spec.kind) + "; ignored");
            continue;
        }
        if (!property->second.read(value, spec, expected)) return mistyped(spec.where, key, expected, value);
    }

    if (children != nullptr) {
        // Sized up front because the recursion holds a reference to an element while it fills it;
        // growing the vector along the way could move the elements.
        spec.children.resize(children->size());
        for (std::size_t i = 0; i < children->size(); ++i) {
            const Json& child = (*children)[i];
            // Built from `where`, not from spec.where, so paths stay short: a named root still
            // gives root/children[0], and the child then adds its own name.
            const std::string childWhere = where + "/children[" + std::to_string(i) + "]";
            if (!child.is_object()) return fail(childWhere, "must be a node (an object), not " + describe(child));
            if (!parseNode(child, childWhere, spec.children[i], depth + 1)) return false;
        }
    }
    return true;
}

// ----- Timelines -----

constexpr std::array<std::pair<std::string_view, TimelineProperty>, 7> kTrackProperties{{
    {"position", TimelineProperty::Position},
    {"scale", TimelineProperty::Scale},
    {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible},
    {"rotation", TimelineProperty::Rotation},
    {"texture", TimelineProperty::Texture},
    {"spriteFrame", TimelineProperty::SpriteFrame},
}};

// Reads the timeline's entries and widens its duration to cover what they use. Errors in tracks
// carry their index, and errors in animations their name.
bool Parser::parseTimeline(const Json& json, TimelineData& data)
{
    const std::string where = "timeline";
    // The highest frame used by an animation's end or a track's last key.
    float lastFrame = 0.0f;
    std::string expected;
    for (const auto& [key, value] : json.items()) {
        if (key == "fps") {
            if (!readPositive(value, data.frameRate, expected)) return mistyped(where, key, expected, value);
        } else if (key == "duration") {
            // Uses its own wording in the message and not readNonNegative's, to make clear that
            // the unit is frames.
            if (!readNonNegative(value, data.duration, expected)) return mistyped(where, key, "a number of frames", value);
        } else if (key == "animations") {
            if (!value.is_object()) return mistyped(where, key, "an object of named animations", value);
            for (const auto& [name, range] : value.items()) {
                const std::string at = where + "/animations \"" + name + "\"";
                TimelineAnimation animation;
                // These tests must come before the range["start"] and range["end"] lookups below:
                // on a const JSON object, operator[] requires that the key exists.
                if (!range.is_object() || !range.contains("start") || !range.contains("end"))
                    return fail(at, "must be an object with \"start\" and \"end\" frames, not " + describe(range));
                if (!readNonNegative(range["start"], animation.start, expected))
                    return mistyped(at, "start", expected, range["start"]);
                if (!readNonNegative(range["end"], animation.end, expected))
                    return mistyped(at, "end", expected, range["end"]);
                // An animation that starts and ends on the same frame is allowed.
                if (animation.end < animation.start) return fail(at, "ends before it starts");
                lastFrame = std::max(lastFrame, animation.end);
                data.animations[name] = animation;
            }
        } else if (key == "tracks") {
            if (!value.is_array()) return mistyped(where, key, "an array of tracks", value);
            data.tracks.resize(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string at = where + "/tracks[" + std::to_string(i) + "]";
                if (!parseTrack(value[i], at, data.tracks[i])) return false;
                // back() is the latest key because parseTrack has sorted them. A track may have no
                // keys, and back() on an empty vector would be undefined.
                if (!data.tracks[i].keys.empty()) lastFrame = std::max(lastFrame, data.tracks[i].keys.back().frame);
            }
        } else {
            warn(where, "unknown entry \"" + key + "\" ignored");
        }
    }
    // Done after the loop, since tracks may come after the duration. The given value acts as a
    // minimum: a duration of 30 with a key at frame 45 becomes 45.
    data.duration = std::max(data.duration, lastFrame);
    return true;
}

// Looks its entries up by name in a fixed order, because the property has to be known before the
// keys' values can be read.
bool Parser::parseTrack(const Json& json, const std::string& where, TimelineTrack& track)
{
    if (!json.is_object()) return fail(where, "must be an object, not " + describe(json));
    std::string expected;
    auto target = json.find("target");
    // Checks that the target is a non-empty text, but not that a node of that name exists in the
    // tree.
    if (target == json.end() || !readString(*target, track.target, expected) || track.target.empty())
        return fail(where, "needs a \"target\": the name of a node");
    auto property = json.find("property");
    if (property == json.end()) return fail(where, "needs a \"property\"");
    if (!readChoice(*property, kTrackProperties, track.property, expected))
        return mistyped(where, "property", expected, *property);
    auto keys = json.find("keys");
    if (keys == json.end() || !keys->is_array())
        return fail(where, "needs \"keys\": an array of {\"frame\": ..., \"value\": ...}");
    for (const auto& [key, value] : json.items())
        if (key != "target" && key != "property" && key != "keys") warn(where, "unknown entry \"" + key + "\" ignored");
    // An empty array passes and gives a track without keys, which parseTimeline allows for.
    track.keys.resize(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        if (!parseKey((*keys)[i], where + "/keys[" + std::to_string(i) + "]", track.property, track.keys[i]))
            return false;
    }
    // Sorts after the keys are parsed, so the index in an error is the position in the file. The
    // stable sort keeps keys on the same frame in file order, and with that the order of a jump
    // from one value to another on one frame.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
    return true;
}

// Reads one key; the track's property decides which member of `key` gets the value: `vector`,
// `number`, `flag` or `picture`. The others keep their defaults.
bool Parser::parseKey(const Json& json, const std::string& where, TimelineProperty property, TimelineKey& key)
{
    if (!json.is_object()) return fail(where, "must be an object, not " + describe(json));
    std::string expected;
    auto frame = json.find("frame");
    if (frame == json.end()) return fail(where, "needs a \"frame\"");
    if (!readNonNegative(*frame, key.frame, expected)) return mistyped(where, "frame", expected, *frame);
    // "tween" is optional and keeps the TimelineKey's default when absent, but a value of another
    // type is an error and isn't ignored.
    if (auto tween = json.find("tween"); tween != json.end() && !readBool(*tween, key.tween, expected))
        return mistyped(where, "tween", expected, *tween);
    auto value = json.find("value");
    if (value == json.end()) return fail(where, "needs a \"value\"");
    bool ok = false;
    switch (property) {
    case TimelineProperty::Position: ok = readVec2(*value, key.vector, expected); break;
    case TimelineProperty::Scale:
        // Takes the same short form as a node's "scale": 2 means (2, 2).
        if (value->is_number() && readNumber(*value, key.vector.x, expected)) {
            key.vector.y = key.vector.x;
            ok = true;
        } else {
            ok = readVec2(*value, key.vector, expected);
            expected = "a number or an array of 2 numbers";
        }
        break;
    case TimelineProperty::Opacity:
        // Read as a float, so 127.5 is accepted here, while a node's own "opacity" must be a whole
        // number.
        ok = readNumber(*value, key.number, expected) && key.number >= 0.0f && key.number <= 255.0f;
        if (!ok) expected = "a number from 0 to 255";
        break;
    case TimelineProperty::Rotation: ok = readNumber(*value, key.number, expected); break;
    case TimelineProperty::Visible: ok = readBool(*value, key.flag, expected); break;
    case TimelineProperty::Texture:
    // Any text passes, even an empty one; whether the picture exists isn't checked here.
    case TimelineProperty::SpriteFrame: ok = readString(*value, key.picture, expected); break;
    }
    if (!ok) return mistyped(where, "value", expected, *value);
    return true;
}

} // namespace

// Returns a pointer into a string literal, so the caller needn't free it and it stays valid. A
// kind that isn't in the table gives "Node".
const char* nodeKindName(NodeKind kind)
{
    for (const auto& [name, value] : kKinds)
        if (value == kind) return name.data();
    return "Node";
}

// Reports failure through the result and not by a separate status: the document is set on success,
// and on a parser failure `error` says why. Callers should look at the warnings in both cases.
LayoutParseResult parseLayout(const std::string& text, const std::string& fileName)
{
    LayoutParseResult result;
    // Built apart from the result, so a document left half-filled by an error isn't handed out.
    auto doc = std::make_shared<LayoutDocument>();
    doc->fileName = fileName;
    Parser parser(result);
    const bool read = readJsonDocument(text, result.error,
                                       [&](const Json& json, std::string&) { return parser.parseDocument(json, *doc); });
    if (read) result.document = std::move(doc);
    return result;
}

} // namespace anvil
