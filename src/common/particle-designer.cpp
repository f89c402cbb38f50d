/*
 * Reads particle emitter settings from XML (".pex") or JSON into one EmitterParams record.
 * loadParams picks the parser by the file's ending and afterwards checks the texture. Both parsers
 * walk the same NUMBER_FIELDS table, so a number added there is read from both formats. They
 * differ on absent values: a missing XML element sets its fields to 0, while a missing JSON key
 * leaves the record's default.
 */
#include "common/particle-designer.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/files.h"
#include "platform/log.h"

namespace particleDesigner {

namespace {

using engine::EmitterParams;

// One number of the record: the element and attribute it is read from, and
// the record's field (whose name is also its key in a ".json" record).
struct NumberField {
    const char* element;
    const char* attribute;
    const char* name;
    // A pointer to member, so that one loop can write to any of the fields through
    // params.*f.field.
    double EmitterParams::*field;
};

// #field makes the JSON key from the member's own name, so renaming a member also changes the key
// that is read.
#define PARAM(element, attribute, field) \
    NumberField { element, attribute, #field, &EmitterParams::field }
// Yields four entries for one element. With the prefix startColor the first reads attribute "red"
// into startColorRed, and that joined name is also its JSON key.
#define COLOR(element, prefix)                                                                                        \
    PARAM(element, "red", prefix##Red), PARAM(element, "green", prefix##Green), PARAM(element, "blue", prefix##Blue), \
        PARAM(element, "alpha", prefix##Alpha)

// Holds just the fields of type double. absolutePosition is a flag, so each parser reads it by
// itself after the loop.
const NumberField NUMBER_FIELDS[] = {
    PARAM("gravity", "x", gravityx),
    PARAM("gravity", "y", gravityy),
    COLOR("startColor", startColor),
    COLOR("startColorVariance", startColorVariance),
    COLOR("finishColor", finishColor),
    COLOR("finishColorVariance", finishColorVariance),
    PARAM("startParticleSize", "value", startParticleSize),
    PARAM("startParticleSizeVariance", "value", startParticleSizeVariance),
    PARAM("finishParticleSize", "value", finishParticleSize),
    PARAM("finishParticleSizeVariance", "value", finishParticleSizeVariance),
    PARAM("maxRadius", "value", maxRadius),
    PARAM("maxRadiusVariance", "value", maxRadiusVariance),
    PARAM("minRadius", "value", minRadius),
    PARAM("minRadiusVariance", "value", minRadiusVariance),
    PARAM("rotatePerSecond", "value", rotatePerSecond),
    PARAM("rotatePerSecondVariance", "value", rotatePerSecondVariance),
    PARAM("rotationStart", "value", rotationStart),
    PARAM("rotationStartVariance", "value", rotationStartVariance),
    PARAM("rotationEndVariance", "value", rotationEndVariance),
    PARAM("rotationEnd", "value", rotationEnd),
    PARAM("emitterType", "value", emitterType),
    PARAM("sourcePositionVariance", "x", sourcePositionVariancex),
    PARAM("sourcePositionVariance", "y", sourcePositionVariancey),
    PARAM("speed", "value", speed),
    PARAM("speedVariance", "value", speedVariance),
    // The designer spells this element with a capital S, its variance not.
    PARAM("particleLifeSpan", "value", particleLifespan),
    PARAM("particleLifespanVariance", "value", particleLifespanVariance),
    PARAM("angle", "value", angle),
    PARAM("angleVariance", "value", angleVariance),
    PARAM("radialAcceleration", "value", radialAcceleration),
    PARAM("radialAccelVariance", "value", radialAccelVariance),
    PARAM("tangentialAcceleration", "value", tangentialAcceleration),
    PARAM("tangentialAccelVariance", "value", tangentialAccelVariance),
    PARAM("maxParticles", "value", maxParticles),
    PARAM("duration", "value", duration),
    PARAM("blendFuncSource", "value", blendFuncSource),
    PARAM("blendFuncDestination", "value", blendFuncDestination),
};

#undef COLOR
#undef PARAM

// The text as a finite number (blanks around it allowed); nothing otherwise.
std::optional<double> number(std::string_view text) {
    // strtod needs text that ends in a zero byte, which a view does not promise, hence the copy.
    const std::string s(text);
    const char* begin = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Rejects text with no number in it, values out of range such as 1e999, and the words "inf"
    // and "nan", which strtod accepts.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // The whole text must be the number: "12 " passes and "12px" does not.
    if (*end != '\0') return std::nullopt;
    return value;
}

// Brings a negative count to 0 and a large one down to MAX_PARTICLES. Both parsers call it after
// their loop, when the file's value is in place.
void limit(EmitterParams& params) { params.maxParticles = std::clamp(params.maxParticles, 0.0, MAX_PARTICLES); }

bool endsWith(std::string_view path, std::string_view ending) {
    // Without this test the comparison, which runs backwards over the whole ending, would go past
    // the start of a shorter path.
    if (path.size() < ending.size()) return false;
    // Letter case is ignored, so "FIRE.PEX" ends with ".pex". tolower needs the unsigned char
    // casts, since a negative char is outside its range.
    return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void setError(std::string* error, std::string text) {
    // Callers that do not want the reason may pass null.
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<EmitterParams> parsePex(std::string_view text, const std::string& texturePath, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        setError(error, std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        setError(error, "no root element");
        return std::nullopt;
    }
    EmitterParams params;
    for (const NumberField& f : NUMBER_FIELDS) {
        const pugi::xml_node element = root.child(f.element);
        if (!element) {
            // An absent element means 0, whatever default the record has. An element that is there
            // but lacks the attribute, or holds no valid number, keeps the default instead.
            params.*f.field = 0;
            continue;
        }
        const pugi::xml_attribute attribute = element.attribute(f.attribute);
        if (!attribute) continue;
        if (auto value = number(attribute.value())) params.*f.field = *value;
    }
    const pugi::xml_node absolute = root.child("absolutePosition");
    // Only the exact text "1" turns this on; "true" or a missing attribute gives false.
    params.absolutePosition = absolute && std::string_view(absolute.attribute("value").value()) == "1";
    params.textureFileName = texturePath;
    limit(params);
    return params;
}

std::optional<EmitterParams> parseJson(std::string_view text, const std::string& texturePath, std::string* error) {
    // With exceptions turned off, bad syntax gives a discarded value. That is not an object
    // either, so it ends in the same error as valid JSON of another type, such as an array.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) {
        setError(error, "not a JSON object");
        return std::nullopt;
    }
    EmitterParams params;
    for (const NumberField& f : NUMBER_FIELDS) {
        auto it = record.find(f.name);
        // A key with the wrong type is passed over like a missing one, so the string "5" does not
        // set a number.
        if (it != record.end() && it->is_number() && std::isfinite(it->get<double>()))
            params.*f.field = it->get<double>();
    }
    if (auto it = record.find("absolutePosition"); it != record.end()) {
        // Accepts true or the number 1. Another value under the key gives false, and without the
        // key the default stays.
        params.absolutePosition = it->is_boolean() ? it->get<bool>() : (it->is_number() && it->get<double>() == 1);
    }
    params.textureFileName = texturePath;
    limit(params);
    return params;
}

std::optional<EmitterParams> loadParams(const engine::ResourceReader& resources, engine::Log& log,
                                        const std::string& path, const std::string& texturePath) {
    const bool pex = endsWith(path, ".pex");
    // The ending is settled before anything is read, so an unknown type costs no file access.
    if (!pex && !endsWith(path, ".json")) {
        log.print("Unrecognized particle file type for filename: " + path);
        return std::nullopt;
    }
    const std::optional<std::string> text = resources.read(path);
    if (!text) {
        log.print("particles: cannot read the emitter file " + path);
        return std::nullopt;
    }
    std::string error;
    std::optional<EmitterParams> params =
        pex ? parsePex(*text, texturePath, &error) : parseJson(*text, texturePath, &error);
    if (!params) {
        log.print("particles: cannot use the emitter file " + path + ": " + error);
        return std::nullopt;
    }
    // The texture must be an image the renderer can draw: a PNG.
    const std::optional<std::string> texture = resources.read(texturePath);
    // rfind with position 0 tests just the start of the data, here the eight-byte PNG signature. A
    // missing or different texture fails the whole load, even though the parameters were read.
    if (!texture || texture->rfind("\x89PNG\r\n\x1a\n", 0) != 0) {
        log.print("particles: no readable texture " + texturePath + " for " + path);
        return std::nullopt;
    }
    return params;
}

}  // namespace particleDesigner
