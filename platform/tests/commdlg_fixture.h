// A backend that records what the common dialogs were asked to show and
// answers with what a test set, installed for the life of the fixture.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "backend/backend.h"

class RecordingDialogBackend : public platform::Backend {
 public:
  const char* name() const override { return "recording"; }
  std::optional<std::u16string> open_file_dialog(const platform::FileDialogRequest& r) override {
    file_requests.push_back(r);
    return file_answer;
  }
  std::optional<std::u16string> save_file_dialog(const platform::FileDialogRequest& r) override {
    file_requests.push_back(r);
    return file_answer;
  }
  std::optional<std::u16string> folder_dialog(const platform::FolderDialogRequest& r) override {
    folder_requests.push_back(r);
    return folder_answer;
  }
  std::optional<COLORREF> color_dialog(platform::ColorDialogRequest& r) override {
    color_requests.push_back(r);
    // A user who also changed custom colour 3.
    if (color_answer) r.custom[3] = 0x123456;
    return color_answer;
  }

  std::optional<std::u16string> file_answer, folder_answer;
  std::optional<COLORREF> color_answer;
  std::vector<platform::FileDialogRequest> file_requests;
  std::vector<platform::FolderDialogRequest> folder_requests;
  std::vector<platform::ColorDialogRequest> color_requests;
};

class CommDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<RecordingDialogBackend>();
    backend = b.get();
    previous_ = platform::set_backend(std::move(b));
  }
  void TearDown() override { platform::set_backend(std::move(previous_)); }
  RecordingDialogBackend* backend = nullptr;

 private:
  std::unique_ptr<platform::Backend> previous_;
};
