# Runs one play script and checks the driver's exit status and what it says.
file(MAKE_DIRECTORY ${SHOTS})
get_filename_component(script_name ${SCRIPT} NAME)
execute_process(COMMAND ${PROGRAM} --packages ${PACKAGES} --shots ${SHOTS} ${script_name}
                WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/scripts
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, not ${EXIT}\n${out}${err}")
endif()
if(OUTPUT AND NOT err MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the driver said\n${err}\nnot /${OUTPUT}/")
endif()
