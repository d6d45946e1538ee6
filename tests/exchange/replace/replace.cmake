# The replace's rules for one value and its run over a real document.
kx_test(test_exchange_replace SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplaceRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplaceRunTest.cpp LIBS kx_exchange_replace kx_storage_documents)

# The replace dialog and the editor link in the running program; the editor
# is a stand-in beside the test that records how it was started.
if(WIN32)
  add_executable(kx_editor_standin ${CMAKE_CURRENT_LIST_DIR}/EditorStandIn.cpp)
  set_target_properties(kx_editor_standin PROPERTIES OUTPUT_NAME KLXEDIT SUFFIX .EXE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_replace_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplaceViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorLinkTest.cpp ${kx_program_rc} LIBS kx_app kx_test_common GUI)
  target_include_directories(test_exchange_replace_view PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests/app)
  add_dependencies(test_exchange_replace_view kx_editor_standin)
endif()
