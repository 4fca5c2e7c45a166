# The persistent object framework: real archives through the embedded engine,
# and two users on one archive through a real Firebird server.
quill_add_gtest(pers_db_tests LABEL db
  SOURCES pers_test.cpp pers_entities.cpp
  LIBS store_test_support)

quill_add_gtest(pers_server_tests LABEL server
  SOURCES pers_server_test.cpp pers_entities.cpp
  LIBS store_test_support
  ENVIRONMENT QUILLORA_TEST_SERVER=127.0.0.1
  FIXTURES firebird_server)
