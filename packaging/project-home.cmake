# Where the project lives in public, and the names derived from it: the AppStream component id
# (the home's domain reversed), the address of the screenshots and the packages' contact.
# vorlith.example is a stand-in until the project has a public home; set this to its domain then.
set(VORLITH_HOME_DOMAIN vorlith.example CACHE STRING "Domain of the project's public home")
set(VORLITH_HOMEPAGE https://${VORLITH_HOME_DOMAIN})
set(VORLITH_PACKAGE_CONTACT "The Vorlith developers <developers@${VORLITH_HOME_DOMAIN}>")
string(REPLACE "." ";" domain_labels ${VORLITH_HOME_DOMAIN})
list(REVERSE domain_labels)
list(JOIN domain_labels "." VORLITH_APPSTREAM_ID)
string(APPEND VORLITH_APPSTREAM_ID ".Vorlith")
