#pragma once
// A bounds-checked reader of Apple's binary property-list form ("bplist00").
//
// libplist 2.2's binary parser computes pointers from untrusted offsets before it
// checks them (undefined behaviour that fuzzing with UBSan reports), so the program
// reads the binary form itself: every offset, count and reference is checked in
// integer arithmetic before it is used, nesting is limited and cycles are refused.

#include "core/plist_value.h"

#include <QByteArrayView>

#include <optional>

namespace quorvane {

// The whole document as values, or nothing when any object reachable from the root is
// damaged, of an unknown kind, nested too deeply or part of a cycle.
std::optional<PlistValue> read_binary_plist(QByteArrayView bytes);

bool looks_like_binary_plist(QByteArrayView bytes);

} // namespace quorvane
