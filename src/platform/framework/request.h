#pragma once
// The framework's global request and response: per thread, since a form runs on the
// thread of the browse that opened it.

namespace fw {

inline constexpr int kInsertRecord = 1;
inline constexpr int kChangeRecord = 2;
inline constexpr int kDeleteRecord = 3;
inline constexpr int kSelectRecord = 4;
inline constexpr int kViewRecord = 6;

inline constexpr int kRequestCompleted = 1;
inline constexpr int kRequestCancelled = 2;

extern thread_local int GlobalRequest;
extern thread_local int GlobalResponse;

}  // namespace fw
