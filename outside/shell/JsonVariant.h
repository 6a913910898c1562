#pragma once
// Variants as the shell's script and output write them in JSON: arrays as lists, texts as
// strings, Empty and Null as null, objects as the text "(object)", 2-D arrays as lists of rows.

#include <nlohmann/json.hpp>

#include "platform/Variant.h"

namespace kvt::shell {

using TJson = nlohmann::ordered_json;

TJson VariantToJson(const Variant& value);
// Lists become variant arrays from 0; objects are refused (std::invalid_argument).
Variant JsonToVariant(const TJson& value);

}  // namespace kvt::shell
