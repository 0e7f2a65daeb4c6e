// Threads: the spinner thread waits out the initial delay and owns the
// display; once drawing, a tick thread advances the animation. The caller
// talks to them only through the end signal and the join in stop().
#include "spinner.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

#include "colour.h"
#include "fatal.h"
#include "fd_write.h"
#include "logger.h"

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// A step that ends within kDelay draws nothing, because run_spinner waits on the end signal for
// this long before creating the Display.
constexpr milliseconds kDelay{100};
constexpr milliseconds kTick{100};
// Allows a burst of up to 20 redraws, then about one per 50 ms, which is 20 per second sustained.
constexpr int kRedrawBudget = 20;
constexpr milliseconds kRedrawRefill{50};
// tick() cycles through these eight frames modulo the vector's size.
const std::vector<std::string> kTicks = {"⣷", "⣯", "⣟", "⡿", "⢿", "⣻", "⣽", "⣾"};

// Turns the std::system_error thrown when a thread cannot be created into internal_failure instead
// of letting it propagate.
std::thread spawn(auto&& body) {
  try {
    return std::thread(std::forward<decltype(body)>(body));
  } catch (const std::system_error&) {
    internal_failure("failed to spawn thread");
  }
}

// Drawing needs all three: standard error is a terminal, NO_COLOR is unset (even an empty value
// hides the spinner), and TERM is set and not "dumb".
bool display_visible() {
  if (isatty(STDERR_FILENO) != 1 || env_utf8("NO_COLOR")) return false;
  auto term = env_utf8("TERM");
  return term && *term != "dumb";
}

// Colour is off only when CLICOLOR is "0" and CLICOLOR_FORCE is unset or "0". For example,
// CLICOLOR=0 with CLICOLOR_FORCE=1 stays cyan.
bool display_coloured() {
  auto clicolor = env_utf8("CLICOLOR");
  auto force = env_utf8("CLICOLOR_FORCE");
  return !(clicolor && *clicolor == "0" && (!force || *force == "0"));
}

// The drawn line, with a redraw budget of 20 refilled by one every 50 ms.
class Display {
 public:
  Display(std::string message)
      : message_(std::move(message)),
        visible_(display_visible()),
        coloured_(display_coloured()),
        refilled_(Clock::now()) {}

  // The ticker's tick and the spinner thread's show and clear all take mutex_, so their writes
  // never interleave. A frame skipped for lack of budget still advances frame_.
  void tick() {
    std::lock_guard lock(mutex_);
    frame_ = (frame_ + 1) % kTicks.size();
    draw();
  }

  void show() {
    std::lock_guard lock(mutex_);
    draw();
  }

  // Erases only if a line was ever drawn, so an invisible or budget-starved display writes nothing
  // at all.
  void clear() {
    std::lock_guard lock(mutex_);
    if (drawn_) emit("\r\x1b[2K");
  }

 private:
  // Each line begins by returning to column 0 and erasing the line, so every frame overwrites the
  // previous one in place.
  void draw() {
    if (!visible_ || !take_budget()) return;
    std::string tick = kTicks[frame_];
    std::string line =
        coloured_ ? paint_always(sgr::kCyan, tick) + " " + paint_always(sgr::kCyan, message_)
                  : tick + " " + message_;
    emit("\r\x1b[2K" + line);
    drawn_ = true;
  }

  bool take_budget() {
    auto now = Clock::now();
    // Counts whole 50 ms periods since refilled_. refilled_ then moves forward by exactly those
    // periods, so the remainder carries over: 130 ms gives 2 refills, moves refilled_ by 100 ms
    // and keeps the other 30 ms toward the next refill.
    int refills = static_cast<int>((now - refilled_) / kRedrawRefill);
    if (refills > 0) {
      budget_ = std::min(kRedrawBudget, budget_ + refills);
      refilled_ += refills * kRedrawRefill;
    }
    if (budget_ == 0) return false;
    --budget_;
    return true;
  }

  static void emit(const std::string& text) {
    // Errors are ignored: the tool's outcome never depends on the spinner.
    write_all_ignoring_errors(STDERR_FILENO, text);
  }

  // Guards frame_, drawn_, budget_ and refilled_.
  std::mutex mutex_;
  const std::string message_;
  const bool visible_;
  const bool coloured_;
  size_t frame_ = 0;
  bool drawn_ = false;
  int budget_ = kRedrawBudget;
  Clock::time_point refilled_;
};

}  // namespace

// Closed once, by stop(); nothing is ever sent.
struct Spinner::EndSignal {
  std::mutex mutex;
  std::condition_variable changed;
  bool closed = false;

  // Returns true once closed, or false if the timeout passes while still open.
  bool wait_for(milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return closed; });
  }
  void wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return closed; });
  }
  // The flag is set under the lock before notify_all, so a waiter that checks its predicate cannot
  // miss the close.
  void close() {
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    changed.notify_all();
  }
};

namespace {

void run_spinner(std::shared_ptr<Spinner::EndSignal> end, std::string message) {
  if (end->wait_for(kDelay)) return;  // a fast step: nothing drawn

  Display display(std::move(message));
  display.show();
  Spinner::EndSignal tick_stop;
  // The ticker captures display and tick_stop by reference, so it must be joined before this
  // function returns. Clearing after the join means no tick can redraw over the erased line.
  std::thread ticker = spawn([&] {
    while (!tick_stop.wait_for(kTick)) display.tick();
  });
  end->wait();
  tick_stop.close();
  ticker.join();
  display.clear();
}

}  // namespace

Spinner Spinner::start(std::string message) {
  Spinner spinner;
  // In this case the spinner is returned inactive: no thread and no end_, so stop() and the
  // destructor do nothing.
  if (isatty(STDOUT_FILENO) != 1 || !log_enabled(Level::Info)) return spinner;
  spinner.end_ = std::make_shared<EndSignal>();
  spinner.thread_ = spawn([end = spinner.end_, message = std::move(message)]() mutable {
    run_spinner(std::move(end), std::move(message));
  });
  return spinner;
}

Spinner& Spinner::operator=(Spinner&& other) noexcept {
  if (this != &other) {
    // The current thread is stopped first, because assigning to a joinable std::thread calls
    // std::terminate.
    stop();
    end_ = std::move(other.end_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void Spinner::stop() {
  // Makes a second stop, or a stop on an inactive or moved-from spinner, a no-op.
  if (!thread_.joinable()) return;
  end_->close();
  thread_.join();
  end_.reset();
}
