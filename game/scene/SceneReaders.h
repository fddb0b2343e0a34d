// The layout readers of the scene's custom nodes, registered together.
#pragma once

namespace anvil {
class LayoutLoader;
}

/// Registers the cart's and the fever banner's readers ("CarReader", "ZibbetFeverReader") with loader.
/// The main scene does it before loading its layout; anything else that loads a layout holding a cart
/// (the UFO game's "UfoScene") needs it done first.
void registerSceneReaders(anvil::LayoutLoader& loader);
