// TEMPORARY: replaced by the rasterizer and image decoders.
#include "platform/kit.h"
#include "platform/kit_internal.h"
namespace kit {
void imagesShutdown() {}
void textShutdown() {}
}  // namespace kit
