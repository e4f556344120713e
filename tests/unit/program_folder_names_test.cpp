/*
 * Checks which names count as staying in the program's folder: empty names, absolute ones and
 * those with ".." as a whole path part do not, while "snd/..mp3" does, its dots being part of a
 * file name.
 */
#include <gtest/gtest.h>

#include "engine/program_files.h"

TEST(ProgramFolderNames, OnlyNamesInsideTheFolderAreUsed) {
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {
      {"snd/g_look_listen_and_say.mp3", true},
      {"snd/what's the time.mp3", true},
      {"snd/Wednesday.mp3", true},
      {"snd/..mp3", true},
      {"", false},
      {"/etc/passwd", false},
      {"../snd/x.mp3", false},
      {"snd/../../x.mp3", false},
      {"snd/..", false},
  };
  for (auto& c : cases) EXPECT_EQ(engine::stays_in_program_folder(c.name), c.inside) << c.name;
}
