# Runs one session script and compares its transcript and golden files;
# with -DUPDATE=ON (scripts/update-goldens.sh) copies the new ones over them.
include(${CMAKE_CURRENT_LIST_DIR}/session_compare.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/drive ${WORK}/out)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(drive_args)
if(EXISTS ${dir}/${name}.drive)
  file(COPY ${dir}/${name}.drive/ DESTINATION ${WORK}/drive)
  # A checkout dates its files when it is made; DIR shows the files of a
  # test drive with one fixed date and time instead.
  file(GLOB_RECURSE drive_entries LIST_DIRECTORIES true ${WORK}/drive/*)
  execute_process(COMMAND touch -h -d "1990-08-01 12:00:00" ${drive_entries} ${WORK}/drive)
  set(drive_args --drive ${WORK}/drive)
endif()
# From the script's folder, so that messages name the script as NAME.script.
execute_process(
  COMMAND ${DUMPO_PC} --script ${name}.script ${drive_args} --out ${WORK}/out --transcript ${WORK}/transcript.txt
  WORKING_DIRECTORY ${dir}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
set(expected_rc 0)
if(EXISTS ${dir}/${name}.rc)
  file(READ ${dir}/${name}.rc expected_rc)
  string(STRIP "${expected_rc}" expected_rc)
endif()
if(NOT rc EQUAL expected_rc)
  if(UPDATE)
    file(WRITE ${dir}/${name}.rc "${rc}\n")
    message(NOTICE "updated ${name}.rc (exit code ${expected_rc} -> ${rc})")
  else()
    set_property(GLOBAL APPEND PROPERTY session_failures
      "dumpo-pc exited with ${rc}, expected ${expected_rc}\n${err}")
  endif()
endif()
if(EXISTS ${dir}/${name}.stderr)
  file(WRITE ${WORK}/stderr.txt "${err}")
  check_golden(${dir}/${name}.stderr ${WORK}/stderr.txt "standard error")
endif()
check_golden(${dir}/${name}.expected ${WORK}/transcript.txt "the transcript")

# A printer stream's golden has a readable twin, NAME.FILE.txt.golden: the
# listing of the stream, whose diff shows which commands changed.
file(GLOB prn_goldens ${dir}/${name}.*.prn.golden)
foreach(golden ${prn_goldens})
  string(REGEX REPLACE "^.*/${name}\\.(.*)\\.golden$" "\\1" outfile ${golden})
  if(NOT EXISTS ${dir}/${name}.${outfile}.txt.golden AND NOT UPDATE)
    set_property(GLOBAL APPEND PROPERTY session_failures
      "${name}.${outfile}.golden has no readable twin ${name}.${outfile}.txt.golden")
    continue()
  endif()
  if(EXISTS ${WORK}/out/${outfile})
    execute_process(COMMAND ${DUMPO_PC} --printout-listing ${WORK}/out/${outfile} ${WORK}/out/${outfile}.txt
      RESULT_VARIABLE listed ERROR_VARIABLE listing_err)
    if(NOT listed EQUAL 0)
      set_property(GLOBAL APPEND PROPERTY session_failures "no listing of ${outfile}: ${listing_err}")
    endif()
  endif()
  check_golden(${dir}/${name}.${outfile}.txt.golden ${WORK}/out/${outfile}.txt "the listing of ${outfile}")
endforeach()

file(GLOB goldens ${dir}/${name}.*.golden)
foreach(golden ${goldens})
  if(golden MATCHES "\\.prn\\.txt\\.golden$")
    continue()  # checked above with its printer stream
  endif()
  get_filename_component(gname ${golden} NAME)
  string(REGEX REPLACE "^${name}\\.(.*)\\.golden$" "\\1" outfile ${gname})
  check_golden(${golden} ${WORK}/out/${outfile} "output file ${outfile}")
endforeach()
report_session_failures(${name})
