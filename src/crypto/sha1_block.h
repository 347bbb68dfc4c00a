#pragma once
// The SHA-1 compression function over whole 64-byte blocks. Uses the x86 SHA
// instructions when the processor has them, portable code otherwise.
#include <cstddef>
#include <cstdint>

namespace quill {

void SHA1ProcessBlocks(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
// The portable form alone, so that tests cover it on any processor.
void SHA1ProcessBlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks,
                               std::size_t count);

}  // namespace quill
