// Capture through the unwinder (_Unwind_Backtrace, which sanitizers leave
// alone); symbolisation through libbacktrace
// (DWARF: function names, inlined frames, file and line) where it is built
// in, else through dladdr (names only).
#include "stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdlib>
#include <cstring>

#include "text.h"

#ifdef TICKLET_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace {

std::string demangle(const char* name) {
  if (name == nullptr) return "<unknown>";
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || plain == nullptr) return name;
  std::string result(plain);
  std::free(plain);
  return result;
}

// Frames of the capture itself and of ErrorChain's constructors are noise.
bool is_capture_frame(const Frame& frame) {
  return ends_with(frame.file, "/stack_trace.cc") || ends_with(frame.file, "/error_chain.cc") ||
         frame.symbol.starts_with("Backtrace::") || frame.symbol.starts_with("ErrorChain::");
}

#ifdef TICKLET_HAVE_LIBBACKTRACE
backtrace_state* symbol_state() {
  // One state for the process; libbacktrace reads the debug information on
  // first use and keeps it.
  static backtrace_state* state = backtrace_create_state(
      nullptr, /*threaded=*/1, [](void*, const char*, int) {}, nullptr);
  return state;
}

void resolve(uintptr_t pc, std::vector<Frame>& out) {
  struct Context {
    std::vector<Frame>* out;
    size_t added = 0;
  } context{&out};
  backtrace_pcinfo(
      symbol_state(), pc,
      [](void* data, uintptr_t, const char* file, int line, const char* function) -> int {
        auto* ctx = static_cast<Context*>(data);
        if (function == nullptr && file == nullptr) return 0;
        ctx->out->push_back({demangle(function), file ? file : "", file ? line : 0, 0});
        ++ctx->added;
        return 0;
      },
      [](void*, const char*, int) {}, &context);
  if (context.added > 0) return;
  // No debug information: fall back to the symbol table.
  Frame frame{"<unknown>", "", 0, 0};
  backtrace_syminfo(
      symbol_state(), pc,
      [](void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
        if (symbol != nullptr) static_cast<Frame*>(data)->symbol = demangle(symbol);
      },
      [](void*, const char*, int) {}, &frame);
  out.push_back(std::move(frame));
}
#else
void resolve(uintptr_t pc, std::vector<Frame>& out) {
  Dl_info info{};
  const char* name = dladdr(reinterpret_cast<void*>(pc), &info) ? info.dli_sname : nullptr;
  out.push_back({demangle(name), "", 0, 0});
}
#endif

}  // namespace

bool backtrace_capture_enabled() {
  const char* value = std::getenv(kBacktraceSwitch);
  return value != nullptr && is_valid_utf8(value) && std::strcmp(value, "0") != 0;
}

std::unique_ptr<Backtrace> Backtrace::capture_if_enabled() {
  if (!backtrace_capture_enabled()) return nullptr;
  auto trace = std::make_unique<Backtrace>();
  _Unwind_Backtrace(
      [](_Unwind_Context* context, void* data) {
        auto* addresses = static_cast<std::vector<uintptr_t>*>(data);
        uintptr_t pc = _Unwind_GetIP(context);
        if (pc == 0 || addresses->size() >= 128) return _URC_END_OF_STACK;
        // A return address points after the call; step back into it so the
        // line reported is the call's own.
        addresses->push_back(pc - 1);
        return _URC_NO_REASON;
      },
      &trace->return_addresses_);
  return trace;
}

std::vector<Frame> Backtrace::frames() const {
  std::vector<Frame> all;
  for (uintptr_t pc : return_addresses_) resolve(pc, all);
  size_t first = 0;
  while (first < all.size() && is_capture_frame(all[first])) ++first;
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

std::string Backtrace::text() const {
  char buffer[4096];
  std::string cwd = getcwd(buffer, sizeof buffer) ? buffer : "";
  return format_frames(frames(), cwd);
}

std::string format_frames(const std::vector<Frame>& frames, const std::string& cwd) {
  std::string out;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string number = std::to_string(i);
    out += std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + ": " +
           frames[i].symbol + "\n";
    const Frame& f = frames[i];
    if (f.file.empty()) continue;
    std::string path = f.file;
    if (!cwd.empty() && path.size() > cwd.size() + 1 && path.starts_with(cwd) &&
        path[cwd.size()] == '/') {
      path = "." + path.substr(cwd.size());
    }
    out += "             at " + path + ":" + std::to_string(f.line);
    if (f.column > 0) out += ":" + std::to_string(f.column);
    out += "\n";
  }
  return out;
}
