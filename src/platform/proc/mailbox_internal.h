#pragma once
// Between thread.cpp and mailbox.cpp: a thread's mailbox lives as long as the thread.
namespace proc::detail {

void open_mailbox(int thread);
void close_mailbox(int thread);

}  // namespace proc::detail
