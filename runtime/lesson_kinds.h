/*
 * Declares the single call that registers the lesson kinds.
 */
#pragma once
#include "engine/kinds.h"

namespace runtime {

void register_lesson_kinds(engine::KindRegistry& kinds);

}  // namespace runtime
