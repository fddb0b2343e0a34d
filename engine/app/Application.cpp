// The one application instance.
#include "engine/app/Application.h"

namespace anvil {
namespace {
// Holds the current application pointer and the surface attributes, which belong to no instance
// and so can be set before one exists.
Application* instance = nullptr;
SurfaceAttributes surface;
} // namespace

Application::Application() { instance = this; }

Application::~Application()
{
    // A newer instance may have taken the pointer; destroying the older one must leave it alone.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

const SurfaceAttributes& Application::getSurfaceAttributes() { return surface; }

void Application::setSurfaceAttributes(const SurfaceAttributes& attributes) { surface = attributes; }

} // namespace anvil
