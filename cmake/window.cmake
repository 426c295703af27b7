# The window: the program `zugwerk` and its window tests, which run on a
# virtual X server.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base adv)
find_package(X11 REQUIRED)

# An object library: the application object registers itself from a static
# initialiser in MainFrame.cpp, which nothing else refers to, so a static
# library's member would be left out of the link.
add_library(zugwerkwindow OBJECT ${ZUGWERK_WINDOW_SOURCES})
target_include_directories(zugwerkwindow SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(zugwerkwindow PUBLIC ${wxWidgets_DEFINITIONS})
target_compile_options(zugwerkwindow PUBLIC ${wxWidgets_CXX_FLAGS})
target_link_libraries(zugwerkwindow PUBLIC zugwerkcore ${wxWidgets_LIBRARIES})

add_executable(zugwerk ${ZUGWERK_ENTRY_SOURCE})
target_link_libraries(zugwerk PRIVATE zugwerkwindow)
set_target_properties(zugwerk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB ZUGWERK_WINDOW_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/test_window*.cpp)
foreach(src ${ZUGWERK_WINDOW_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${X11_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE zugwerkwindow GTest::gtest ${X11_LIBRARIES})
  # The quit test starts the real program.
  target_compile_definitions(${name} PRIVATE ZUGWERK_PROGRAM="$<TARGET_FILE:zugwerk>")
  add_dependencies(${name} zugwerk)
  add_test(NAME ${name}
           COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endforeach()
