/*
 * Checks that the request and response globals are kept per thread: a new thread starts with both
 * at zero, and its own write leaves the starting thread's request unchanged.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/framework/request.h"

namespace {

TEST(GlobalRequest, PerThread) {
  fw::GlobalRequest = fw::kChangeRecord;
  fw::GlobalResponse = fw::kRequestCompleted;
  int other_request = -1, other_response = -1;
  std::thread([&] {
    other_request = fw::GlobalRequest;
    other_response = fw::GlobalResponse;
    fw::GlobalRequest = fw::kSelectRecord;
  }).join();
  EXPECT_EQ(other_request, 0);
  EXPECT_EQ(other_response, 0);
  EXPECT_EQ(fw::GlobalRequest, fw::kChangeRecord);
}

}  // namespace
