// A scan of the store of whole lives in the order its records lie in the
// file, for a search that looks at every person: far fewer reads than one
// record at a time, and only the items asked for are looked at.
#pragma once
#include <cstddef>
#include <cstdint>

// Calls each(id, text, len, context) for every item of the code asked for
// (LIVES_EVENT_PLACE: every place of every event) of every person of the
// store in the host directory dir, in file order. Each record's check is
// taken before its items are believed; a damaged one is passed over.
// False when there is no store or its header is damaged: nothing is called then.
bool lives_scan_person_items(const char* host_dir, int code,
                             void (*each)(uint32_t id, const char* text, size_t len, void* context), void* context);
