#pragma once
// Test hooks: a call trace of what the context was asked to bind and draw, and creation calls made
// to fail. Production code never installs either.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gpu {

// One recorded call: its name ("PSSetShaderResources") and its arguments as text, objects written
// as "#id" (DeviceChild::Id) and null objects as "null".
struct TraceEntry {
    std::string call;
    std::string args;
};

class CallTrace {
public:
    void Record(std::string call, std::string args) {
        m_entries.push_back({std::move(call), std::move(args)});
    }
    const std::vector<TraceEntry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    // Entries with this call name, in order.
    std::vector<TraceEntry> Calls(const std::string& call) const;
    // "call(args)" per line.
    std::string Text() const;

private:
    std::vector<TraceEntry> m_entries;
};

enum class CreateCall : std::uint8_t {
    kDevice,
    kSwapChain,
    kBuffer,
    kTexture2D,
    kShaderResourceView,
    kRenderTargetView,
    kDepthStencilView,
    kBlendState,
    kDepthStencilState,
    kRasterizerState,
    kSamplerState,
    kInputLayout,
    kVertexShader,
    kPixelShader,
};

// While alive, the creation call `call` fails `count` times after `skip` successes (count < 0:
// every time). Scopes nest; the innermost one that names a call decides. Scopes are made on the
// main thread; the calls they fail may run on any.
class ScopedCreateFailure {
public:
    explicit ScopedCreateFailure(CreateCall call, int count = -1, int skip = 0);
    ~ScopedCreateFailure();
    ScopedCreateFailure(const ScopedCreateFailure&) = delete;
    ScopedCreateFailure& operator=(const ScopedCreateFailure&) = delete;

    // Failures injected so far.
    int Failures() const { return m_failures; }

    // Called by every creation path: true when this call must fail.
    static bool ShouldFail(CreateCall call);

private:
    CreateCall m_call;
    int m_count;
    int m_skip;
    int m_failures = 0;
    ScopedCreateFailure* m_outer;
};

} // namespace platform::gpu
