// Files that are not what their names promise, made at test time in a
// scratch folder of their own: a FIFO that no one writes, a link to
// /dev/zero, a folder. And a watch for work that would block on such a file.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hostile_files_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(dir_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    make_parent(name);
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::filesystem::path fifo(const std::string& name) {
    make_parent(name);
    EXPECT_EQ(mkfifo((dir_ / name).c_str(), 0600), 0) << name;
    fifos_.push_back(dir_ / name);
    return dir_ / name;
  }
  std::filesystem::path zero_link(const std::string& name) const {
    make_parent(name);
    std::filesystem::create_symlink("/dev/zero", dir_ / name);
    return dir_ / name;
  }
  std::filesystem::path folder(const std::string& name) const {
    std::filesystem::create_directories(dir_ / name);
    return dir_ / name;
  }

  // Runs `work` and fails the test when it has not ended within a few
  // seconds: it is blocked on one of the FIFOs. Each FIFO is then given a
  // writer that goes at once, so that the blocked read ends and so can the
  // test.
  void ends_without_blocking(const std::function<void()>& work, const std::string& what) const {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
      done.get();
      return;
    }
    ADD_FAILURE() << what << " blocked on a FIFO";
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
      for (const auto& f : fifos_) {
        const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    done.get();
  }

 private:
  void make_parent(const std::string& name) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
  }
  std::filesystem::path dir_;
  std::vector<std::filesystem::path> fifos_;
};

}  // namespace hostile
