/*
 * Lists asset files, reads them in steps, parses them when first asked for and builds display
 * nodes from them by symbol name. open() starts a fresh Impl and fills `files` and the `byName`
 * indexes; loadStep() reads bytes in that order, while a request for one symbol reads the rest of
 * its file at once. Parsed timelines and pictures are cached in the Impl. create() tries a
 * registered class, then a clip, then a picture, and a clip's children come back through it, so
 * nesting is tracked in one place. validateAll() gathers the faults by symbol.
 */
#include "engine/library/library.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/library/clip_format.h"
#include "engine/library/picture_format.h"
#include "engine/log/log.h"
#include "engine/timeline/clip.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// kKinds is the number of kinds and sizes the byName array, so it must stay last.
enum Kind { kPicture, kClip, kSound, kKinds };

struct Folder {
  const char* name;
  Kind kind;
  std::vector<std::string> extensions;
};

// The order here is also the loading order, since list() appends to `files` folder by folder:
// pictures, then clips, then sounds.
const Folder kFolders[] = {
    {"svg", kPicture, {".svg"}}, {"clips", kClip, {".yaml"}}, {"sounds", kSound, {".wav", ".ogg"}}};

// One listed file and how far it has been read. Until `done`, the length of `bytes` is also the
// offset at which reading resumes. Afterwards `bytes` may be emptied by takeText(), so `done`, not
// the length, tells whether the file was read.
struct AssetFile {
  fs::path path;
  std::string shown;  // the path inside the assets folder, for messages
  Kind kind;
  std::string symbol;
  size_t size = 0;
  std::shared_ptr<std::vector<uint8_t>> bytes = std::make_shared<std::vector<uint8_t>>();
  bool done = false;
  std::string problem;  // why it could not be read
};

void report(const std::string& message) { logWarning("library", message); }

NodePtr emptyClip(const std::string& symbol) {
  auto clip = std::make_shared<Clip>();
  clip->name = symbol;
  return clip;
}

// Checks the container's magic bytes, not whether the sound decodes. A WAV needs at least 12
// bytes: "RIFF" at 0 and "WAVE" at 8.
bool looksLikeSound(const AssetFile& f) {
  const auto& b = *f.bytes;
  auto tag = [&](size_t at, const char* magic) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, magic, 4) == 0;
  };
  return f.path.extension() == ".wav" ? tag(0, "RIFF") && tag(8, "WAVE") : tag(0, "OggS");
}

}  // namespace

// The state of one open() call. It is held by shared_ptr so that callbacks can watch it through
// weak pointers and a running create() can keep it alive while open() replaces it.
struct Library::Impl : std::enable_shared_from_this<Impl> {
  struct Parsed {
    std::shared_ptr<const TimelineDef> def;
    std::vector<ClipParse::Use> uses;
    std::vector<std::string> problems;
  };

  fs::path dir;
  std::vector<AssetFile> files;
  // Indexes rather than pointers, because `files` may move its elements while list() is still
  // appending.
  std::map<std::string, size_t> byName[kKinds];  // symbol → index in files
  std::vector<std::pair<std::string, std::string>> listProblems;  // symbol, message
  // `total` and `loaded` count bytes for the progress display; the files before `cursor` are done.
  size_t total = 0, loaded = 0, cursor = 0;
  std::ifstream stream;
  // The index of the file `stream` has open, SIZE_MAX for none.
  size_t streamFile = SIZE_MAX;

  std::map<std::string, std::function<NodePtr()>> classes;
  std::map<std::string, BehaviourFactory> behaviours;
  std::vector<std::string> unregistered;  // clips whose behaviour no code registered
  std::map<std::string, Parsed> timelines;
  std::map<std::string, PictureParse> pictures;
  std::vector<std::string> missing;
  // Used as a stack by create() to notice a symbol that is asked for while it is still being
  // built.
  std::vector<std::string> creating;  // symbols being built, innermost last
  bool lookOnly = false;  // building a look: no class, no behaviour

  const AssetFile* find(Kind kind, const std::string& symbol) const {
    auto it = byName[kind].find(symbol);
    return it == byName[kind].end() ? nullptr : &files[it->second];
  }

  // Without the assets folder the library stays empty and lookups treat their symbols as missing.
  // A kind whose subfolder is absent is skipped without a message.
  void list(const fs::path& assetsDir) {
    dir = assetsDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      logError("library", "no assets folder at " + dir.string());
      return;
    }
    for (const Folder& folder : kFolders) {
      fs::path sub = dir / folder.name;
      if (!fs::is_directory(sub, ec)) continue;
      std::vector<AssetFile> found;
      for (fs::recursive_directory_iterator it(sub, fs::directory_options::skip_permission_denied, ec), end;
           !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const auto& exts = folder.extensions;
        // Kept apart from `ec`, which ends the walk: one unreadable entry must not stop the
        // listing of the others. The extension must match exactly, including its case.
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || std::find(exts.begin(), exts.end(), p.extension()) == exts.end())
          continue;
        AssetFile f;
        f.path = p;
        f.shown = p.lexically_relative(dir).generic_string();
        f.kind = folder.kind;
        // Subfolders are not part of the symbol: svg/a/x.svg and svg/b/x.svg both claim "x", and
        // add() keeps the first.
        f.symbol = p.stem().string();
        f.size = it->file_size(entryError);
        if (entryError) {
          f.size = 0;  // nothing to read: loading just reports it
          f.problem = "could not be read (" + entryError.message() + ")";
        }
        found.push_back(std::move(f));
      }
      if (ec) logError("library", "could not list " + sub.string() + ": " + ec.message());
      ec.clear();
      // Directory order is unspecified, so sorting makes the winner among duplicates the same on
      // each run: sounds/x.ogg comes before sounds/x.wav and is the one kept. Files found before a
      // listing error are still added.
      std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.shown < b.shown; });
      for (auto& f : found) add(std::move(f));
    }
    // A clip hides the picture of the same name from create().
    for (auto& [symbol, i] : byName[kClip])
      if (const AssetFile* pic = find(kPicture, symbol))
        listProblem(symbol, "both " + files[i].shown + " and " + pic->shown + "; create() uses the clip");
  }

  // Logs the message now and keeps it for validateAll(), which could not find it again from the
  // indexed files.
  void listProblem(const std::string& symbol, const std::string& what) {
    listProblems.push_back({symbol, symbol + ": " + what});
    report(listProblems.back().second);
  }

  // An ignored duplicate does not add to `total`, as it will not be read either.
  void add(AssetFile f) {
    if (const AssetFile* first = find(f.kind, f.symbol)) {
      listProblem(f.symbol, "both " + first->shown + " and " + f.shown + "; the second is ignored");
      return;
    }
    byName[f.kind][f.symbol] = files.size();
    total += f.size;
    files.push_back(std::move(f));
  }

  // Reads up to budget bytes of one file; returns the bytes counted.
  size_t readSome(size_t i, size_t budget) {
    AssetFile& f = files[i];
    size_t at = f.bytes->size();
    // The stream may have been on another file, because loadedFile() can interrupt a file that
    // loadStep() left half read. Reopening and seeking to `at` carries on where that file stopped.
    if (streamFile != i) {
      stream.close();
      stream.clear();
      stream.open(f.path, std::ios::binary);
      stream.seekg(std::streamoff(at));
      streamFile = i;
    }
    size_t want = std::min(budget, f.size - at);
    f.bytes->resize(at + want);
    stream.read(reinterpret_cast<char*>(f.bytes->data() + at), std::streamsize(want));
    // A failed open also ends up here, with a gcount of 0. Example: size 100, 40 bytes held,
    // budget 30. If all 30 arrive, 30 are counted; if only 10 arrive, `bytes` shrinks to 50, the
    // problem is set and the remaining 60 are counted.
    size_t got = stream ? want : size_t(stream.gcount());
    f.bytes->resize(at + got);
    if (got < want) {
      f.problem = "could not be read to its end";
      // Counted all the same, so that the progress ends at the total.
      want = f.size - at;
    }
    loaded += want;
    if (!f.problem.empty() || f.bytes->size() == f.size) finish(i);
    return want;
  }

  // Marks the file as done whether it was read or failed, so it is not tried again and its problem
  // is logged once.
  void finish(size_t i) {
    AssetFile& f = files[i];
    f.done = true;
    if (streamFile == i) {
      stream.close();
      streamFile = SIZE_MAX;
    }
    if (!f.problem.empty()) report(f.shown + " " + f.problem);
  }

  // Empty files are finished even when the budget is used up, so a library of empty files still
  // completes. Files already read on demand are stepped over.
  bool loadStep(size_t budget) {
    while (cursor < files.size()) {
      AssetFile& f = files[cursor];
      if (f.done) {
        ++cursor;
      } else if (f.bytes->size() < f.size && budget == 0) {
        break;
      } else {
        // A failed file can count more bytes than the budget allowed, so the subtraction is
        // capped: with 30 left and 60 counted the budget becomes 0 instead of wrapping round.
        budget -= std::min(budget, readSome(cursor, budget));
      }
    }
    return cursor == files.size();
  }

  // The file's bytes, read now if loading has not reached it yet.
  AssetFile& loadedFile(Kind kind, const std::string& symbol) {
    // at() throws for an unknown symbol, so callers check find() first. `cursor` is left alone;
    // loadStep() later skips the file because it is done.
    size_t i = byName[kind].at(symbol);
    while (!files[i].done) readSome(i, SIZE_MAX);
    return files[i];
  }

  // The text of a description or picture, which is not kept once parsed.
  std::string takeText(AssetFile& f) {
    std::string text(f.bytes->begin(), f.bytes->end());
    f.bytes = std::make_shared<std::vector<uint8_t>>();
    return text;
  }

  // Each symbol is logged and remembered once per open().
  void noteMissing(const std::string& symbol) {
    if (std::find(missing.begin(), missing.end(), symbol) != missing.end()) return;
    missing.push_back(symbol);
    report("no asset named \"" + symbol + "\" in " + dir.string());
  }

  // Gives a timeline for any symbol, so `def` is never null in the result. The reference stays
  // valid while other symbols are parsed, because inserting into a std::map does not move its
  // entries; findLoops() relies on this.
  const Parsed& parsed(const std::string& symbol) {
    if (auto it = timelines.find(symbol); it != timelines.end()) return it->second;
    Parsed p;
    if (find(kClip, symbol)) {
      AssetFile& f = loadedFile(kClip, symbol);
      if (f.problem.empty()) {
        // A weak pointer, because the Impl caches the timeline: a strong one in its callback could
        // keep both alive for ever. Once the Impl is gone, the callback gives null.
        ClipParse c = parseClip(symbol, takeText(f), [w = weak_from_this()](const std::string& s) -> NodePtr {
          auto impl = w.lock();
          return impl ? impl->create(s) : nullptr;
        });
        p = {std::move(c.def), std::move(c.uses), std::move(c.problems)};
      } else {
        p.problems.push_back(symbol + ": " + f.shown + " " + f.problem);
      }
      for (auto& m : p.problems) report(m);
    }
    // parseClip() always gives a timeline, so this is reached when there is no clip or its file
    // could not be read. A picture of the same name then becomes a single track; a broken picture
    // leaves the timeline without tracks.
    if (!p.def) {
      auto def = std::make_shared<TimelineDef>();
      def->symbol = symbol;
      if (find(kPicture, symbol)) {
        if (auto pic = picture(symbol)) {
          Track t;
          // Each call makes a new node, while the captured pointer shares one parsed picture and
          // keeps it alive as long as the timeline.
          t.make = [pic] { return std::make_shared<Picture>(pic); };
          def->tracks.push_back(std::move(t));
        }
      } else {
        noteMissing(symbol);
      }
      p.def = std::move(def);
    }
    return timelines[symbol] = std::move(p);
  }

  std::shared_ptr<const PictureAsset> picture(const std::string& symbol) {
    if (auto it = pictures.find(symbol); it != pictures.end()) return it->second.asset;
    if (!find(kPicture, symbol)) {
      noteMissing(symbol);
      return nullptr;
    }
    AssetFile& f = loadedFile(kPicture, symbol);
    PictureParse p = f.problem.empty() ? parsePicture(symbol, takeText(f))
                                       : PictureParse{nullptr, symbol + ": " + f.shown + " " + f.problem};
    if (!p.problem.empty()) report(p.problem);
    // Failures are cached too. The text was given up by takeText(), so a second parse would have
    // nothing to read, and validateAll() takes the problem from here.
    return (pictures[symbol] = std::move(p)).asset;
  }

  std::shared_ptr<const std::vector<uint8_t>> sound(const std::string& symbol) {
    if (!find(kSound, symbol)) {
      noteMissing(symbol);
      return nullptr;
    }
    AssetFile& f = loadedFile(kSound, symbol);
    // Sounds are not parsed here, so their bytes stay in memory and the caller shares that buffer.
    return f.problem.empty() ? f.bytes : nullptr;
  }

  bool has(const std::string& symbol) const {
    return classes.count(symbol) || find(kClip, symbol) || find(kPicture, symbol);
  }

  NodePtr create(const std::string& symbol) {
    // If A holds B and B holds A, the inner request for A finds it on the stack and gets an empty
    // clip, which ends the recursion.
    if (std::find(creating.begin(), creating.end(), symbol) != creating.end()) {
      report("\"" + symbol + "\" holds itself; it is left empty there");
      return emptyClip(symbol);
    }
    auto keep = shared_from_this();  // a factory might reopen the library
    creating.push_back(symbol);
    NodePtr node = build(symbol);
    creating.pop_back();
    return node;
  }

  NodePtr build(const std::string& symbol) {
    // For a look, a class with neither clip nor picture gives an empty clip without a message; one
    // with files falls through to them as if no class were registered.
    if (auto it = classes.find(symbol); it != classes.end() && lookOnly) {
      // A class's look is its clip, when it has one; code draws the rest.
      if (!find(kClip, symbol) && !find(kPicture, symbol)) return std::make_shared<Clip>();
    } else if (it != classes.end()) {
      auto factory = it->second;  // the factory may register classes
      if (NodePtr n = factory()) return n;
      report("the class registered for \"" + symbol + "\" built nothing");
      return emptyClip(symbol);
    }
    if (find(kClip, symbol)) return buildClip(symbol, parsed(symbol).def);
    if (find(kPicture, symbol)) {
      if (auto pic = picture(symbol)) return std::make_shared<Picture>(pic);
      return emptyClip(symbol);  // broken: picture() said why
    }
    noteMissing(symbol);
    return emptyClip(symbol);
  }

  // `def` refers into the timelines cache, which the `keep` in create() holds alive while a
  // factory runs. A behaviour that builds nothing falls back to a plain clip.
  NodePtr buildClip(const std::string& symbol, const std::shared_ptr<const TimelineDef>& def) {
    if (def->behaviour.empty() || lookOnly) return std::make_shared<Clip>(def);
    if (auto it = behaviours.find(def->behaviour); it != behaviours.end()) {
      auto factory = it->second;  // the factory may register behaviours
      if (NodePtr n = factory(def)) return n;
      report("the behaviour \"" + def->behaviour + "\" built nothing for \"" + symbol + "\"");
    } else if (std::find(unregistered.begin(), unregistered.end(), symbol) == unregistered.end()) {
      unregistered.push_back(symbol);
      report(symbol + ": no behaviour \"" + def->behaviour + "\" is registered; it builds as a plain clip");
    }
    return std::make_shared<Clip>(def);
  }

  // Clips that hold themselves through other clips: each clip of a loop
  // gets a message.
  void findLoops(std::map<std::string, std::vector<std::string>>& out) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& s) {
      state[s] = 1;
      path.push_back(s);
      for (auto& u : parsed(s).uses) {
        if (!find(kClip, u.symbol)) continue;
        if (state[u.symbol] == 1) {
          auto from = std::find(path.begin(), path.end(), u.symbol);
          std::string loop;
          for (auto it = from; it != path.end(); ++it) loop += *it + " > ";
          loop += u.symbol;
          for (auto it = from; it != path.end(); ++it) out[*it].push_back(*it + ": holds itself through " + loop);
        } else if (state[u.symbol] == 0) {
          visit(u.symbol);
        }
      }
      path.pop_back();
      state[s] = 2;
    };
    for (auto& [s, i] : byName[kClip])
      if (!state[s]) visit(s);
  }

  // Classes must be registered before this runs, since has() accepts a child whose symbol exists
  // only as a class. Faults are keyed by symbol, so a picture and a sound sharing a name share one
  // message, with one line per fault, and the result is sorted by symbol.
  std::vector<std::string> validateAll() {
    loadStep(SIZE_MAX);
    std::map<std::string, std::vector<std::string>> faults;
    for (auto& [symbol, message] : listProblems) faults[symbol].push_back(message);
    for (auto& [s, i] : byName[kClip]) {
      const Parsed& p = parsed(s);
      for (auto& m : p.problems) faults[s].push_back(m);
      for (auto& u : p.uses)
        if (!has(u.symbol)) faults[s].push_back(u.where + ": no asset named \"" + u.symbol + "\"");
    }
    findLoops(faults);
    for (auto& [s, i] : byName[kPicture])
      if (!picture(s)) faults[s].push_back(pictures[s].problem);
    for (auto& [s, i] : byName[kSound]) {
      const AssetFile& f = files[i];
      if (!f.problem.empty()) faults[s].push_back(s + ": " + f.shown + " " + f.problem);
      else if (!looksLikeSound(f)) faults[s].push_back(s + ": " + f.shown + " is not a " +
                                                       (f.path.extension() == ".wav" ? "WAV" : "Ogg") + " file");
    }
    std::vector<std::string> out;
    for (auto& [s, lines] : faults) {
      std::string m;
      for (auto& l : lines) m += (m.empty() ? "" : "\n") + l;
      out.push_back(std::move(m));
    }
    return out;
  }
};

// impl_ exists from the start, so classes and behaviours can be registered before open().
Library::Library() : impl_(std::make_shared<Impl>()) {}
Library::~Library() = default;

void Library::open(const fs::path& assetsDir) {
  auto fresh = std::make_shared<Impl>();
  // Moved, not copied: the old Impl loses its registrations, and a create() still running in it
  // finishes with the factory it copied.
  fresh->classes = std::move(impl_->classes);
  fresh->behaviours = std::move(impl_->behaviours);
  impl_ = std::move(fresh);
  impl_->list(assetsDir);
  // Must follow the replacement of impl_, because the sound source is tied to one Impl and the
  // earlier one answers null once that Impl is gone.
  serveSounds();
}

void Library::serveSounds() {
  setSoundSource([w = std::weak_ptr<Impl>(impl_)](const std::string& name) {
    auto impl = w.lock();
    return impl ? impl->sound(name) : nullptr;
  });
}

bool Library::loadStep(size_t maxBytes) { return impl_->loadStep(maxBytes); }
void Library::loadAll() { impl_->loadStep(SIZE_MAX); }
size_t Library::bytesLoaded() const { return impl_->loaded; }
size_t Library::bytesTotal() const { return impl_->total; }
bool Library::has(const std::string& symbol) const { return impl_->has(symbol); }
NodePtr Library::create(const std::string& symbol) { return impl_->create(symbol); }
ClipPtr Library::createLook(const std::string& symbol, const std::string& label) {
  // The flag has to cover both the construction and gotoAndStop(), as either may create children
  // through create(). The old value is put back rather than false, so a look made within another
  // look leaves the outer one in effect.
  bool was = std::exchange(impl_->lookOnly, true);
  auto look = std::make_shared<Clip>(impl_->parsed(symbol).def);
  if (!label.empty()) look->gotoAndStop(label);
  impl_->lookOnly = was;
  return look;
}
std::shared_ptr<const TimelineDef> Library::timeline(const std::string& symbol) { return impl_->parsed(symbol).def; }
std::shared_ptr<const PictureAsset> Library::picture(const std::string& symbol) { return impl_->picture(symbol); }
std::shared_ptr<const std::vector<uint8_t>> Library::sound(const std::string& symbol) { return impl_->sound(symbol); }
void Library::registerClass(const std::string& symbol, std::function<NodePtr()> factory) {
  impl_->classes[symbol] = std::move(factory);
}
void Library::registerBehaviour(const std::string& name, BehaviourFactory factory) {
  impl_->behaviours[name] = std::move(factory);
}
bool Library::hasBehaviour(const std::string& name) const { return impl_->behaviours.count(name) > 0; }
const std::vector<std::string>& Library::missing() const { return impl_->missing; }
std::vector<std::string> Library::validateAll() { return impl_->validateAll(); }

std::vector<std::string> Library::symbols() const {
  std::vector<std::string> out;
  for (Kind k : {kClip, kPicture})
    for (auto& [s, i] : impl_->byName[k]) out.push_back(s);
  std::sort(out.begin(), out.end());
  // A name that is both a clip and a picture was added twice. unique() drops neighbours only, so
  // the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Library& library() {
  // Built on the first call, so static initialisers in other source files can register classes
  // whatever order they run in.
  static Library lib;
  return lib;
}

fs::path installedAssetsDir(const std::string& shareName, const fs::path& fallback) {
  std::error_code ec;
  // On Linux this link names the running program: /opt/bin/game gives
  // /opt/share/<shareName>/assets. If the link cannot be read or that folder does not exist,
  // `fallback` is returned without checking that it exists.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share" / shareName / "assets";
    if (fs::is_directory(installed, ec)) return installed;
  }
  return fallback;
}

}  // namespace engine
