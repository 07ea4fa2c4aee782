// libopenmpt renders the module; its own end-of-song detection (repeat count 0) decides where the piece
// ends, and the channel's loop flag starts it again from the first order.
#include "audio/ModuleSource.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <string>

#include "audio/Mixer.h"
#include "platform/ContentSource.h"

namespace quintora {
namespace {

// The four-channel formats pan their channels hard left and right; a narrower stage is easier on
// headphones.
constexpr int kStereoSeparationPercent = 70;

void appendToLog(const char* message, void* user) {
    if (message == nullptr || user == nullptr) return;
    auto* log = static_cast<std::string*>(user);
    *log += std::string(log->empty() ? "" : "\n") + message;
}

}  // namespace

std::unique_ptr<ModuleSource> ModuleSource::load(const std::string& path, std::string* log) {
    std::string bytes;
    if (readContent(path, contentLimits::kModuleBytes, bytes) != ContentStatus::Found || bytes.empty())
        return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), log != nullptr ? appendToLog : openmpt_log_func_silent, log,
        openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return nullptr;
    openmpt_module_set_repeat_count(module, 0);
    // Ends exactly where the song does, without libopenmpt's own fade, so that length and end agree.
    openmpt_module_ctl_set_text(module, "play.at_end", "stop");
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                    kStereoSeparationPercent);
    return std::unique_ptr<ModuleSource>(new ModuleSource(module));
}

ModuleSource::ModuleSource(openmpt_module* module)
    : module_(module),
      length_(static_cast<std::uint64_t>(openmpt_module_get_duration_seconds(module) * Mixer::kRate)) {
    markOrder(0, true);
}

ModuleSource::~ModuleSource() {
    openmpt_module_destroy(module_);
}

int ModuleSource::rate() const {
    return Mixer::kRate;
}

std::size_t ModuleSource::pull(float* out, std::size_t frames, bool& ended) {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        ended = false;
        return 0;  // a seek is running on the main thread
    }
    std::size_t done = 0;
    ended = false;
    while (done < frames && !ended) {
        const std::size_t want = std::min(kOrderStep, frames - done);
        const std::size_t got =
            openmpt_module_read_interleaved_float_stereo(module_, Mixer::kRate, want, out + done * 2);
        done += got;
        ended = got < want;
        markOrder(renderFrame_ + got, false);
    }
    return done;
}

bool ModuleSource::seek(std::uint64_t frame) {
    const std::lock_guard lock(mutex_);
    openmpt_module_set_position_seconds(module_, static_cast<double>(frame) / Mixer::kRate);
    markOrder(frame, true);
    return true;
}

int ModuleSource::orders() const {
    return openmpt_module_get_num_orders(module_);
}

void ModuleSource::markOrder(std::uint64_t frame, bool restart) {
    renderFrame_ = frame;
    if (restart) markCount_ = 0;
    const OrderMark mark{frame, openmpt_module_get_current_order(module_)};
    if (markCount_ < kMarks) {
        marks_[(markStart_ + markCount_++) % kMarks] = mark;
    } else {
        marks_[markStart_] = mark;
        markStart_ = (markStart_ + 1) % kMarks;
    }
}

int ModuleSource::orderAt(std::uint64_t frame) const {
    const std::lock_guard lock(mutex_);
    // Newest first: the playhead is seldom more than a pull behind the render.
    for (std::size_t i = markCount_; i-- > 0;) {
        const OrderMark& mark = marks_[(markStart_ + i) % kMarks];
        if (mark.frame <= frame) return mark.order;
    }
    return marks_[markStart_].order;
}

long long ModuleSource::seekOrder(int order) {
    if (order < 0 || order >= orders()) return -1;
    const std::lock_guard lock(mutex_);
    const double seconds = openmpt_module_set_position_order_row(module_, order, 0);
    const auto frame = static_cast<long long>(seconds * Mixer::kRate);
    markOrder(static_cast<std::uint64_t>(std::max(frame, 0LL)), true);
    return frame;
}

}  // namespace quintora
