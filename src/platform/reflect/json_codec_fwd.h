// The JSON readers' name and primary template, for headers that only declare the reader of their
// own type (`template <> struct JsonCodec<T> { static void Read(...); }`); reflect/json_codec.h
// holds the readers themselves and the JSON library's full header.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {

class ReadContext;

using Json = nlohmann::json;

template <class T, class Enable = void>
struct JsonCodec;

}  // namespace platform
