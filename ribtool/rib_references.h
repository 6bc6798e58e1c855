// RibReferences: the files a RIB stream names, looked up as a renderer
// looks them up, for "quastor-rib check --references". Archives (ReadArchive,
// Procedural "DelayedReadArchive"), textures (the pictures Make* requests
// read, and the string parameters of shaders that name a texture) and
// shaders are searched along the stream's own Option "searchpath" paths of
// their kind, then in the directory of the file that names them. Archives
// that are found are queued to be checked in their turn, each once; an
// archive that would read itself is a cycle.
#ifndef QUASTOR_RIBTOOL_RIB_REFERENCES_H
#define QUASTOR_RIBTOOL_RIB_REFERENCES_H

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quastor {

class RibReferences {
 public:
  enum Kind { archive, texture, shader, kinds };
  // A ':'-separated list of directories per kind, as Option "searchpath"
  // gives it.
  struct SearchPaths {
    std::string path[kinds];
  };
  // A found archive waiting to be checked.
  struct Archive {
    std::string path;   // as found: the name its findings are reported under
    SearchPaths paths;  // the search paths in force where it was named
    bool worldLevel;    // named inside a world or object block
  };

  // defaults: what "@" stands for in the stream's search paths, and each
  // kind's path before the stream sets one. shaderExtensions: the file
  // name extensions of a compiled shader, with their dot.
  RibReferences(const SearchPaths& defaults, std::vector<std::string> shaderExtensions);

  // Starts an input named on the command line ("-": standard input, whose
  // directory is the current one), with the default search paths.
  void BeginInput(const char* name);
  // Starts a queued archive, with the search paths of where it was named.
  void BeginArchive(const Archive& queued);

  // Option "searchpath" "string KIND" value: the kind's path becomes value,
  // "@" standing for the default path and "&" for the path until now, each
  // other relative directory taken from the directory of the file that
  // names it (default paths: from the current directory). Kinds
  // other than archive, texture and shader are not looked up and are left.
  // Returns the directories value names that are not directories.
  std::vector<std::string> SetSearchPath(const char* kind, const char* value);

  // The file name stands for, or "" when there is none: for a shader, name
  // with each extension (or name itself when it has one of them). A texture
  // made by an earlier Make* request of the stream is found by its name.
  std::string Find(Kind kind, const char* name);
  // Notes the texture file a Make* request writes.
  void Made(const char* name);

  // An archive found at path, named by the input being checked: queues it
  // unless it was queued or checked before. When it reads, directly or
  // through other archives, the input that names it, returns that cycle
  // as "a.rib -> b.rib -> a.rib", the first time this input names it;
  // else "".
  std::string Reference(const std::string& path, bool worldLevel);
  // The next archive to check; false when none is left.
  bool Next(Archive* archive);

  // A shader every renderer of the RenderMan Interface supplies
  // ("plastic", "pointlight", ...): it needs no file.
  static bool StandardShader(const char* name);
  // A string parameter whose values name texture files ("texturename",
  // "shadowname", ...), by its bare name.
  static bool NamesTexture(const char* token);

 private:
  // The file's canonical path (path itself when it has none), the same
  // for every name of one file.
  std::string Identity(const std::string& path);
  // The chain of archives from -> ... -> to along the references so far,
  // empty when there is none.
  std::vector<std::string> Chain(const std::string& from, const std::string& to) const;

  SearchPaths defaults_;
  std::vector<std::string> shaderExtensions_;
  SearchPaths paths_;
  std::string directory_;  // of the input being checked; "" for the current one
  std::string current_;    // its identity
  std::unordered_map<std::string, std::string> found_;  // lookups made so far
  std::unordered_set<std::string> made_;
  // Every input and archive by identity: the name it is reported under,
  // and the archives it reads.
  std::unordered_map<std::string, std::string> names_;
  std::unordered_map<std::string, std::vector<std::string>> reads_;
  std::unordered_set<std::string> edges_;  // "reader\nread", once each
  std::unordered_map<std::string, std::string> identities_;
  std::unordered_set<std::string> queued_;
  std::deque<Archive> queue_;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RIB_REFERENCES_H
