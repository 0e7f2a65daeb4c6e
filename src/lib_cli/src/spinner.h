// A one-line progress spinner on standard error around a slow step: shown
// only after 100 ms, animated every 100 ms, erased when the step ends. It is
// never started when standard output is not a terminal or in --quiet mode,
// and draws nothing unless standard error is a capable terminal. Nothing it
// draws stays on the screen.
#pragma once

#include <memory>
#include <string>
#include <thread>

class Spinner {
 public:
  /// Starts a spinner for `message`; inactive when it must not show.
  static Spinner start(std::string message);

  Spinner() = default;
  Spinner(Spinner&& other) noexcept = default;
  Spinner& operator=(Spinner&& other) noexcept;
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;
  ~Spinner() { stop(); }

  /// Ends the display; returns once its threads are gone and its line is
  /// erased. Does nothing on an inactive spinner.
  void stop();

  bool active() const { return thread_.joinable(); }

  struct EndSignal;

 private:
  std::shared_ptr<EndSignal> end_;
  std::thread thread_;
};
