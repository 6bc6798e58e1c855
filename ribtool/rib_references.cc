/*
 * Resolves the archive, texture and shader names of a RIB stream to files on disk, and keeps a
 * graph of which file reads which archive. BeginInput or BeginArchive comes first: it sets the
 * search paths, directory and identity that the later calls work against. SetSearchPath changes
 * the paths in force, Find turns a name into a path, and Reference takes the path of an archive,
 * records the edge and queues it with a copy of those paths. Next hands the queue back in order,
 * for BeginArchive to restore that state. Identities, lookups and edges carry over from one input
 * to the next.
 */
#include "ribtool/rib_references.h"

#include <sys/stat.h>  // stat: whether a candidate is a directory or a file
#include <unistd.h>    // access: whether a file can be read

#include <climits>  // PATH_MAX
#include <cstdlib>  // realpath
#include <cstring>  // strcmp, strrchr
#include <utility>  // move

namespace quastor {
namespace {

// The directories of a ':'-separated list, empty entries left out.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  size_t from = 0;
  // "a::b" gives "a" and "b": the second colon is found where from already stands, so that part is
  // empty and skipped. After the last part from is list.size() + 1, which ends the loop.
  while (from <= list.size()) {
    size_t to = list.find(':', from);
    if (to == std::string::npos) to = list.size();
    if (to > from) parts.push_back(list.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

// name inside directory; a directory of "" is the current one.
std::string Join(const std::string& directory, const std::string& name) {
  // An absolute name ignores the directory.
  if (directory.empty() || name.empty() || name[0] == '/') return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsReadableFile(const std::string& path) {
  struct stat status;
  // access alone would let a directory through, since directories can be readable too.
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test keeps the subtraction from wrapping; being strict, it also means that a name
  // that is nothing but an extension does not count as having one.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

RibReferences::RibReferences(const SearchPaths& defaults, std::vector<std::string> shaderExtensions)
    : defaults_(defaults), shaderExtensions_(std::move(shaderExtensions)), paths_(defaults) {}

std::string RibReferences::Identity(const std::string& path) {
  auto known = identities_.find(path);
  if (known != identities_.end()) return known->second;
  char resolved[PATH_MAX];
  // realpath fails for a file that does not exist; its path then serves as its identity. Either
  // answer is kept, so a path has one identity for the object's lifetime.
  std::string identity = realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  identities_.emplace(path, identity);
  return identity;
}

void RibReferences::BeginInput(const char* name) {
  paths_ = defaults_;
  const char* slash = std::strrchr(name, '/');
  // The slash stays on: "scenes/a.rib" gives "scenes/", and "a.rib" gives "".
  directory_ = std::strcmp(name, "-") == 0 || slash == nullptr
                   ? std::string()
                   : std::string(name, static_cast<size_t>(slash - name) + 1);
  current_ = std::strcmp(name, "-") == 0 ? std::string("-") : Identity(name);
  // emplace keeps an earlier entry, so a file reached under several names is reported under the
  // first.
  names_.emplace(current_, name);
  // An input named on the command line counts as checked: an archive that
  // names it is not queued again.
  queued_.insert(current_);
}

void RibReferences::BeginArchive(const Archive& queued) {
  // Nothing is added to names_ or queued_ here, because Reference did both when it queued the
  // archive.
  paths_ = queued.paths;
  const size_t slash = queued.path.rfind('/');
  directory_ = slash == std::string::npos ? std::string() : queued.path.substr(0, slash + 1);
  current_ = Identity(queued.path);
}

std::vector<std::string> RibReferences::SetSearchPath(const char* kind, const char* value) {
  static const char* const names[kinds] = {"archive", "texture", "shader"};
  int which = 0;
  while (which < kinds && std::strcmp(kind, names[which]) != 0) ++which;
  if (which == kinds) return {};
  std::string path;
  std::vector<std::string> strays;
  // With directory_ "scenes/" and "lib" in force, "tex:&" becomes "scenes/tex:lib". paths_ is
  // replaced after the loop, so every "&" means the old path.
  for (const std::string& part : Split(value)) {
    std::string expanded = part;
    if (part == "@") {
      expanded = defaults_.path[which];
    } else if (part == "&") {
      expanded = paths_.path[which];
    } else {
      // A directory is relative to the file that names it.
      expanded = Join(directory_, part);
      // A stray is reported but still joins the path.
      if (!IsDirectory(expanded)) strays.push_back(part);
    }
    // "@" or "&" may stand for an empty path, which must not leave an empty entry between colons.
    if (expanded.empty()) continue;
    if (!path.empty()) path += ':';
    path += expanded;
  }
  paths_.path[which] = path;
  return strays;
}

void RibReferences::Made(const char* name) {
  if (name != nullptr && name[0] != '\0') made_.insert(name);
}

std::string RibReferences::Find(Kind kind, const char* name) {
  if (name == nullptr || name[0] == '\0') return "";
  // This comes before the cache, which may hold "" from a lookup made before the Make* request.
  // The file itself is not checked.
  if (kind == texture && made_.count(name) != 0) return name;
  // The key holds everything the search depends on, so a new search path or directory leads to a
  // fresh lookup.
  std::string key =
      std::to_string(kind) + '\n' + paths_.path[kind] + '\n' + directory_ + '\n' + name;
  auto known = found_.find(key);
  if (known != found_.end()) return known->second;

  std::vector<std::string> candidates;
  if (kind == shader) {
    // With the extension ".slo", "wood" gives "wood.slo", while "wood.slo" is tried as it is and
    // then as "wood.slo.slo".
    for (const std::string& extension : shaderExtensions_) {
      if (EndsWith(name, extension)) candidates.push_back(name);
    }
    for (const std::string& extension : shaderExtensions_) candidates.push_back(name + extension);
  } else {
    candidates.push_back(name);
  }
  // The search path's directories, then the file's own directory.
  std::vector<std::string> directories = Split(paths_.path[kind]);
  directories.push_back(directory_);
  std::string result;
  // The order of candidates outranks that of directories: one candidate is tried everywhere before
  // the next.
  for (const std::string& candidate : candidates) {
    if (candidate[0] == '/') {
      if (IsReadableFile(candidate)) result = candidate;
    } else {
      for (const std::string& directory : directories) {
        const std::string path = Join(directory, candidate);
        if (IsReadableFile(path)) {
          result = path;
          break;
        }
      }
    }
    if (!result.empty()) break;
  }
  // Failures are kept as "" too, so a missing file is searched for once per key.
  found_.emplace(std::move(key), result);
  return result;
}

std::vector<std::string> RibReferences::Chain(const std::string& from,
                                              const std::string& to) const {
  // Depth first along the references, remembering the way taken.
  std::vector<std::string> way;
  std::unordered_set<std::string> seen;
  std::vector<std::pair<std::string, size_t>> stack = {{from, 0}};
  seen.insert(from);
  way.push_back(from);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    // When from equals to, the way is that single file, which is how an archive that reads itself
    // is found.
    if (node == to) return way;
    auto reads = reads_.find(node);
    if (reads == reads_.end() || next == reads->second.size()) {
      stack.pop_back();
      way.pop_back();
      continue;
    }
    // next advances before the push below, which may move the stack's elements and leave node and
    // next dangling.
    const std::string& target = reads->second[next++];
    if (seen.insert(target).second) {
      stack.push_back({target, 0});
      way.push_back(target);
    }
  }
  return {};
}

std::string RibReferences::Reference(const std::string& path, bool worldLevel) {
  const std::string identity = Identity(path);
  names_.emplace(identity, path);
  // Each reference of one file to another is followed once: a cycle is
  // reported where it is first closed.
  if (!edges_.insert(current_ + '\n' + identity).second) return "";
  // A cycle when the archive already leads back to the input naming it.
  const std::vector<std::string> back = Chain(identity, current_);
  if (!back.empty()) {
    // If a.rib reads b.rib and b.rib then names a.rib, Chain gives a, b and the text is "b.rib ->
    // a.rib -> b.rib". The closing edge is not added to reads_, which so stays free of cycles.
    std::string cycle = names_[current_];
    for (const std::string& step : back) cycle += " -> " + names_[step];
    return cycle;
  }
  reads_[current_].push_back(identity);
  // The first reference decides the search paths and worldLevel an archive is checked with; later
  // ones do not queue it again.
  if (queued_.insert(identity).second) queue_.push_back({path, paths_, worldLevel});
  return "";
}

bool RibReferences::Next(Archive* next) {
  if (queue_.empty()) return false;
  *next = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

bool RibReferences::StandardShader(const char* name) {
  static const char* const standard[] = {
      // surfaces
      "constant", "matte", "metal", "shinymetal", "plastic", "paintedplastic",
      // lights
      "ambientlight", "distantlight", "pointlight", "spotlight",
      // displacement, volumes and imager
      "bumpy", "depthcue", "fog", "background"};
  for (const char* known : standard) {
    if (std::strcmp(name, known) == 0) return true;
  }
  return false;
}

bool RibReferences::NamesTexture(const char* token) {
  static const char* const names[] = {"texturename", "mapname",  "shadowname", "envname",
                                      "bumpname",    "reflname", "filename"};
  for (const char* known : names) {
    // The whole token must match, so a type in front of the name has to be removed by the caller.
    if (std::strcmp(token, known) == 0) return true;
  }
  return false;
}

}  // namespace quastor
