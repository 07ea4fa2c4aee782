// What the checker learns about the content files a document names, each file looked at once: whether it
// opens the way the player opens it (content path rules), whether only its letter case differs from the
// name on disk, and whether it decodes as the kind of content it is used for. Nothing here needs a
// window or an audio device.
#pragma once

#include <map>
#include <set>
#include <string>

namespace quintora {

struct FileCheck {
    // Outside: the name leads out of the magazine folder, where the player finds nothing.
    enum class Status { Fine, Missing, Outside, Undecodable };
    Status status = Status::Fine;
    std::string why;      // Missing only: why a file that is there does not open ("not a regular file")
    std::string foundAs;  // the file on disk when only the letter case (or the separators' case) differs
    int width = 0;        // images only
    int height = 0;
    bool opaquePixels = false;  // images only: some pixel has alpha above 0
    // What the decoding library printed or logged about the file while the checker read it (messages
    // joined by "; "), so that it reaches the author as part of a finding rather than as a raw line.
    std::string libraryMessages;
};

class ContentFiles {
  public:
    // Pictures the player's loader decoded are taken from the texture cache, unless `again`: then each is
    // decoded once more, so that what its decoder prints is reported with its file.
    void decodeCachedImagesAgain(bool again) { decodeAgain_ = again; }
    FileCheck image(const std::string& name);
    // A text file: only that it opens as the player opens it.
    FileCheck text(const std::string& name);
    FileCheck soundEffect(const std::string& name);

    // The music folder as the player scans it: false when it is missing. `broken` receives the files in it
    // that do not load, each with what its library said; the names of those that do become tracks.
    bool scanMusic(const std::string& folder, std::map<std::string, std::string>& broken);
    // Whether a PlayTrack name names a track; scanMusic must have run.
    bool isTrack(const std::string& name) const { return tracks_.count(name) != 0; }
    const std::set<std::string>& tracks() const { return tracks_; }
    // The file at which scanMusic stopped, as the player's scan does, for its bounds; empty when none.
    const std::string& musicLeftOut() const { return musicLeftOut_; }
    // A file Execute hands to the desktop: only noted, since any kind of file may be opened.
    void executable(const std::string& name) { executables_.insert(name); }

    // Every file the document names or the music folder holds, as written (the music folder's files as
    // the folder's name followed by theirs), whether or not it opens: what a copy of the magazine needs.
    std::set<std::string> named() const;

  private:
    bool decodeAgain_ = false;
    std::map<std::string, FileCheck> images_;
    std::map<std::string, FileCheck> texts_;
    std::map<std::string, FileCheck> sounds_;
    std::set<std::string> tracks_;
    std::string musicLeftOut_;
    std::set<std::string> musicFiles_;
    std::set<std::string> executables_;
};

// The path that opens for `name` and whether it is the name as written: Missing when nothing opens.
// `opened`: the caller knows the file opened already (the loader read it), so it is only located.
FileCheck locateContentFile(const std::string& name, bool opened = false);

}  // namespace quintora
