# Creates the empty catalogue tables of the staged application directory unless some exist.
file(GLOB existing "${APP}/Data/*.dbf" "${APP}/Data/*.DBF")
if(NOT existing)
  execute_process(COMMAND ${CTL} --appdir ${APP} init RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "rindlectl init failed (${rc}); the application directory has no tables yet")
  endif()
endif()
