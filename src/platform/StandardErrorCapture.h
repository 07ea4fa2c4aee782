// What the decoding libraries print on standard error about one file (libpng's "bad adaptive filter
// value" through SDL_image, for one), taken from the descriptor itself while the capture lives, so that
// the content checker can report it as a finding for that file instead of a raw line. Main thread only.
// Captures nest (the inner one takes what is printed while it lives); what other threads print goes to
// the innermost capture alive.
#pragma once

#include <string>
#include <vector>

namespace quintora {

class StandardErrorCapture {
  public:
    // Starts capturing; where standard error cannot be redirected, nothing is captured and it stays as
    // it was.
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture and gives what was printed meanwhile, a line each, without line ends and empty
    // lines; at most 64 kB of it. Later calls give nothing.
    std::vector<std::string> finish();

  private:
    int saved_ = -1;  // the descriptor standard error had before
    int file_ = -1;   // the temporary file it writes to meanwhile
};

}  // namespace quintora
