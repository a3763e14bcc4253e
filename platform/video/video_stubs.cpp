// Placeholder bodies until the adapters land; replaced by the real files.
#include "platform/video/video_system.h"

namespace pc {
struct VideoSystem::Impl {};
VideoSystem::VideoSystem(Machine&, VideoConfig) : impl_(std::make_unique<Impl>()) {}
VideoSystem::~VideoSystem() = default;
void VideoSystem::powerOn() {}
void VideoSystem::setActiveDisplay(bool) {}
void VideoSystem::setHercules(bool, int) {}
std::vector<std::string> VideoSystem::screenLines() { return std::vector<std::string>(25); }
void VideoSystem::savePng(const std::filesystem::path&) {}
void VideoSystem::loadImage(const std::filesystem::path&) {}
uint16_t VideoSystem::equipmentDisplayBits() const { return 0x20; }
}  // namespace pc
