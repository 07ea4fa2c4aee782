// The graphics device over WebGL2: one context on the page's canvas, a single shader that draws textured,
// colour-modulated triangles, the render states, and the back buffer read back for tests.
//
// A browser context is never lost in the way a desktop device is (a lost WebGL context is not brought
// back here), so the device is always Ready and a reset only switches the mode: full screen is the
// browser's full-screen API on the canvas, scaled with the aspect kept, bars black.
#include "gfx/GraphicsDevice.h"

#include <cstdio>

#include "platform/Window.h"
#include "web/gfx/GlDashLine.h"
#include "web/gfx/GlSpriteBatch.h"
#include "web/gfx/WebDevice.h"
#include "web/gfx/WebFont.h"

namespace quintora {

namespace {

constexpr const char* kCanvas = "#canvas";

// Document units to clip space; texels are fetched without filtering, as the software renderer does.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 size;
in vec2 position;
in vec2 texel;
in vec4 colour;
out vec2 uv;
out vec4 modulate;
void main() {
    uv = texel;
    modulate = colour;
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec2 uv;
in vec4 modulate;
out vec4 pixel;
void main() {
    pixel = texture(image, uv) * modulate;
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "texel");
    glBindAttribLocation(program, 2, "colour");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint makeTexture(int width, int height, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

}  // namespace

void GraphicsDevice::Impl::applyScissor() {
    if (!context) return;
    flush();
    if (!scissorOn) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    const int w = scissor.right > scissor.left ? scissor.right - scissor.left : 0;
    const int h = scissor.bottom > scissor.top ? scissor.bottom - scissor.top : 0;
    glScissor(scissor.left, height - scissor.top - h, w, h);
}

void GraphicsDevice::Impl::drawTriangles(const std::vector<QuadVertex>& vertices, GLuint texture,
                                         bool blend) {
    if (!context || vertices.empty()) return;
    if (!pending.empty() && (texture != pendingTexture || blend != pendingBlend)) flush();
    pendingTexture = texture;
    pendingBlend = blend;
    pending.insert(pending.end(), vertices.begin(), vertices.end());
}

void GraphicsDevice::Impl::flush() {
    if (!context || pending.empty()) return;
    if (pendingBlend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, pendingTexture);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending.size() * sizeof(QuadVertex)),
                 pending.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending.size()));
    pending.clear();
}

void deleteTexture(GLuint& name) {
    if (!name) return;
    GraphicsDevice::Impl* device = graphics().impl();
    if (device && device->pendingTexture == name) device->flush();
    glDeleteTextures(1, &name);
    name = 0;
}

GLuint GraphicsDevice::Impl::textureFor(TextureEntry& entry) {
    if (!context || !entry.texture) return 0;
    if (entry.texture->name) return entry.texture->name;
    const std::size_t count = static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
    if (entry.width <= 0 || entry.height <= 0 || entry.pixels.size() != count) return 0;
    // The cache keeps ARGB words; GL wants the bytes R, G, B, A.
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = entry.pixels[i];
        rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    entry.texture->name = makeTexture(entry.width, entry.height, rgba.data());
    return entry.texture->name;
}

GraphicsDevice::GraphicsDevice() : impl_(std::make_unique<Impl>()) {}

GraphicsDevice::~GraphicsDevice() {
    // The drawing objects refer to impl_, which as the last member would be destroyed before them.
    destroyObjects();
}

bool GraphicsDevice::createDevice(SDL_Window* window, int width, int height, bool stencil, int depthBits,
                                  int colourBits, bool windowed, int adapter, int multisample) {
    releaseDevice();
    std::fputs("Initializing D3D device\n", stdout);
    std::fflush(stdout);
    if (width <= 0 || height <= 0) return false;

    emscripten_set_canvas_element_size(kCanvas, width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // The picture stays readable after the frame (tests, screenshots) and between unchanged frames.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;

    Impl& d = *impl_;
    d.program = linkProgram();
    if (!d.program) {
        emscripten_webgl_destroy_context(context);
        return false;
    }
    d.context = context;
    d.width = width;
    d.height = height;
    d.windowed = windowed;
    glUseProgram(d.program);
    glUniform2f(glGetUniformLocation(d.program, "size"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(d.program, "image"), 0);
    glGenVertexArrays(1, &d.vertexArray);
    glBindVertexArray(d.vertexArray);
    glGenBuffers(1, &d.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    const std::uint8_t white[4] = {255, 255, 255, 255};
    d.whiteTexture = makeTexture(1, 1, white);
    glActiveTexture(GL_TEXTURE0);
    // Colour blending as the desktop renderer blends; the canvas has no alpha of its own.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glViewport(0, 0, width, height);
    d.alphaBlend = false;
    d.scissorOn = false;
    d.applyScissor();
    return true;
}

std::unique_ptr<SpriteBatch> GraphicsDevice::makeSpriteBatch() {
    return std::make_unique<GlSpriteBatch>(*impl_);
}

std::unique_ptr<Font> GraphicsDevice::makeFont(int lineHeight) {
    return WebFont::create(*this, lineHeight);
}

std::unique_ptr<DashLine> GraphicsDevice::makeDashLine() {
    return std::make_unique<GlDashLine>(*impl_);
}

bool GraphicsDevice::clearFrame(std::uint32_t colour) {
    Impl& d = *impl_;
    if (!d.context) return false;
    d.flush();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    d.applyScissor();
    return true;
}

bool GraphicsDevice::beginScene() {
    return impl_->context != 0;
}

void GraphicsDevice::endScene() {
    impl_->flush();
}

bool GraphicsDevice::presentFrame() {
    // The browser shows the canvas when the frame callback returns.
    impl_->flush();
    return impl_->context != 0;
}

DeviceState GraphicsDevice::testCooperativeLevel() {
    return DeviceState::Ready;
}

bool GraphicsDevice::reset(bool windowed) {
    Impl& d = *impl_;
    if (!d.context) return false;
    if (windowed == d.windowed) return true;
    d.windowed = windowed;
    // The page's window is the canvas itself, so any Window object switches it.
    Window canvas;
    canvas.setFullscreen(!windowed);
    return true;
}

void GraphicsDevice::notifyRenderReset(bool deviceReset) {}

void GraphicsDevice::releaseDevice() {
    Impl& d = *impl_;
    if (!d.context) return;
    d.flush();
    onDeviceLost();
    dropCachedTextures();
    deleteTexture(d.whiteTexture);
    glDeleteBuffers(1, &d.vertexBuffer);
    glDeleteVertexArrays(1, &d.vertexArray);
    glDeleteProgram(d.program);
    emscripten_webgl_destroy_context(d.context);
    d = Impl{};
}

bool GraphicsDevice::hasDevice() const {
    return impl_->context != 0;
}

DrawState& GraphicsDevice::drawState() const {
    return *impl_;
}

void GraphicsDevice::applyScissor() {
    impl_->applyScissor();
}

bool GraphicsDevice::pointerArea(int& width, int& height) const {
    const Impl& d = *impl_;
    if (!d.context) return false;
    // The page reports pointer positions in pixels of the canvas, whose drawing buffer is the back buffer
    // itself: the mapping is the letterbox of a window the document's size, one pixel per document unit.
    width = d.width;
    height = d.height;
    return true;
}

bool GraphicsDevice::readBackBuffer(std::uint32_t* argb) {
    Impl& d = *impl_;
    d.flush();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) *
                                   4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int row = 0; row < d.height; ++row) {
        // GL's first row is the bottom one.
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(d.height - 1 - row) * d.width * 4];
        std::uint32_t* to = &argb[static_cast<std::size_t>(row) * d.width];
        for (int col = 0; col < d.width; ++col, from += 4) {
            to[col] = 0xFF000000u | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
        }
    }
    return true;
}

// Screenshots are written by the desktop player's scripted input; a page has no folder to put them in, and
// the browser test reads the canvas itself.
bool GraphicsDevice::saveBackBuffer(const std::string&) {
    return false;
}

GraphicsDevice& graphics() {
    static GraphicsDevice device;
    return device;
}

}  // namespace quintora
