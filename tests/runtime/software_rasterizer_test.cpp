// Which renderer strings name a software rasterizer: the window then draws with the engine's
// own software path instead of through OpenGL or WebGL.

#include "engine/platform/Window.hpp"

#include <gtest/gtest.h>

TEST(SoftwareRasterizer, KnownByTheRendererStringsDriversReport) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        // Chromium's WebGL without a GPU (the unmasked renderer), and SwiftShader alone.
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Google SwiftShader", true},
        // Mesa, alone and under ANGLE.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"ANGLE (Mesa, llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0, D3D11)", true},
        // Real GPUs.
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"Apple GPU", false},
        // WebGL's masked string says nothing either way: no software rasterizer is assumed.
        {"WebKit WebGL", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::platform::isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}
