#pragma once

#include <cstdint>
#include <string>

/// Facts about the running client.
namespace noxa::this_process {

int Id();
std::string ExecutablePath();

/// What the heap has handed out, and what it has taken from the system for that.
int64_t HeapBytesInUse();
int64_t HeapBytesReserved();
/// All of the process that lies in memory.
int64_t ResidentBytes();

/// Of the calling thread, whose name is empty until it is given one.
int ThreadId();
const std::string& ThreadName();
void SetThreadName(std::string name);

}  // namespace noxa::this_process
