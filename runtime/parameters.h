// Kinds read their entries with the engine's entry reader
// (engine/entry_reader.h) and its readers of values (engine/yaml_fields.h):
// every reader names what it reads in its errors, which carry the line of
// the node at fault. A missing key reads as an absent node on the line of
// the mapping that lacks it.
#pragma once
#include "engine/entry_reader.h"
#include "engine/yaml_fields.h"

namespace runtime {

using engine::choice_of;
using engine::coordinate_of;
using engine::EntryReader;
using engine::EntryValue;
using engine::fail;
using engine::filled_text_of;
using engine::flag_of;
using engine::frame_of;
using engine::kMaxFrames;
using engine::number_of;
using engine::point_of;
using engine::run_of;
using engine::text_of;
using engine::texts_of;

}  // namespace runtime
