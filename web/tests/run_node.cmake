# Runs each of the core's test programs, compiled to WebAssembly, under Node.
#   cmake -D "node=NODE;ARGS" -D "tests=A.js;B.js" -P run_node.cmake
foreach(test IN LISTS tests)
  get_filename_component(name ${test} NAME_WE)
  message(STATUS "${name} under Node")
  execute_process(COMMAND ${node} ${test} --gtest_brief=1 RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} failed under Node (exit ${rc})")
  endif()
endforeach()
