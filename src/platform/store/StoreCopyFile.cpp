#include "platform/store/StoreCopyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/scene/JsonFields.h"

namespace hg {
namespace {

struct CopyRecord final : Record {
  std::string StoreId, Committed, Committing;
  void VisitFields(FieldVisitor& v) override {
    v.Field("StoreId", StoreId);
    v.Field("Committed", Committed);
    v.Field("Committing", Committing);
  }
};

// Closes a file descriptor whatever way the block is left.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// "<before>'<path>'<after>", built by appending: written as "literal" +
// path.string() + ..., GCC 12 at -O3 reports a false overlap (-Wrestrict)
// inside the inlined std::string insert.
std::string AboutFile(std::string_view before, const std::filesystem::path& path, std::string_view after) {
  std::string text(before);
  text += '\'';
  text += path.string();
  text += '\'';
  text += after;
  return text;
}

}  // namespace

std::filesystem::path StoreCopyFile::PathFor(const std::filesystem::path& storePath) {
  return storePath.string() + ".copy";
}

Result<std::optional<StoreCopyFile::Contents>> StoreCopyFile::Read(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::optional<Contents>{};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return Fail(AboutFile("cannot read ", path, ""));
  CopyRecord r;
  if (auto read = ReadJson(text.str(), r); !read) return Fail(AboutFile("", path, " is damaged: ") + read.Error());
  if (r.StoreId.empty()) return Fail(AboutFile("", path, " is damaged: no StoreId"));
  return std::optional<Contents>(Contents{r.StoreId, r.Committed, r.Committing});
}

Result<void> StoreCopyFile::Write(const std::filesystem::path& path, const Contents& contents) {
  CopyRecord r;
  r.StoreId = contents.StoreId;
  r.Committed = contents.Committed;
  r.Committing = contents.Committing;
  const std::string text = WriteJson(r);
  const std::string tmp = path.string() + ".tmp";
  auto failed = [&](const char* what) { return Fail(std::string(what) + " '" + tmp + "': " + std::strerror(errno)); };
  {
    // A new file every time (O_EXCL, and no link followed): a link planted
    // under the temporary name must not let the game truncate its target.
    // What is left of an earlier try (a crash, or such a link) is removed
    // first; unlink removes a link, never what it points to.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    Fd f{::open(tmp.c_str(), flags, 0644)};
    if (f.fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) f.fd = ::open(tmp.c_str(), flags, 0644);
    if (f.fd < 0) return failed("cannot create");
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(f.fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return failed("cannot write");
      done += static_cast<size_t>(n);
    }
    // Not synced: a sync here would more than double what a save costs the
    // frame. The rename makes the file whole or old after a crash of the
    // process; only a power cut can leave it a save behind, which the next
    // start takes for a stale log: one warning, and the newer text is kept
    // in the save history.
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) return failed("cannot rename");
  return {};
}

std::string StoreCopyFile::NewStoreId() {
  std::random_device device;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    uint32_t word = device();
    for (int n = 0; n < 8; ++n, word >>= 4) id.push_back(hex[word & 15]);
  }
  return id;
}

}  // namespace hg
